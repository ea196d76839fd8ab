import type { Root } from 'mdast';
import type { Processor } from 'unified';
import { parseDocument } from './parse';
import { transformTree } from './transform';

// A document read once for the renderer, the plan, the gallery and the usage excerpt: the
// parsed tree as it came from the parser, the tree after the document pass, and every text that
// pass would map (value as shown, source range), in order.
export interface DocumentTree {
  parsed: Root;
  tree: Root;
  pieces: { value: string; start: number; end: number }[];
}

const kept = 8;
const recent = new Map<string, DocumentTree>();

// The reading of a text; the few most recent are kept. Callers never change the tree.
export function readDocument(text: string): DocumentTree {
  const known = recent.get(text);
  if (known) {
    recent.delete(text);
    recent.set(text, known);
    return known;
  }
  const pieces: DocumentTree['pieces'] = [];
  const parsed = parseDocument(text);
  const tree = transformTree(structuredClone(parsed), (value, start, end) => {
    pieces.push({ value, start, end });
    return value;
  });
  const read = { parsed, tree, pieces };
  recent.set(text, read);
  if (recent.size > kept) recent.delete(recent.keys().next().value!);
  return read;
}

// A unified plugin that takes the parsed tree from the reading above instead of parsing again,
// so the renderer sees exactly the positions the plan recorded. Each use gets its own copy.
export function readParsed(this: Processor) {
  this.parser = (text: string) => structuredClone(readDocument(text).parsed);
}
