import type { Nodes, Root } from 'mdast';
import remarkGfm from 'remark-gfm';
import remarkParse from 'remark-parse';
import { unified } from 'unified';
import type { VFile } from 'vfile';

// The parser skips a leading byte-order mark and counts its positions from the character after
// it; the core keeps the mark in the text it sends, so positions are moved back onto that text.
export function sourceOffsets() {
  return (tree: Root, file: VFile) => {
    if (String(file.value).charCodeAt(0) !== 0xfeff) return;
    const walk = (node: Nodes) => {
      const position = node.position;
      if (position) {
        if (position.start.offset !== undefined) position.start.offset += 1;
        if (position.end.offset !== undefined) position.end.offset += 1;
      }
      if ('children' in node) for (const child of node.children as Nodes[]) walk(child);
    };
    walk(tree);
  };
}

// The one Markdown reading of the interface's documents (GitHub-flavoured: tables, task lists,
// strikethrough, autolinks). `Text` renders with the same plugins, so the positions that plans
// record are the positions the renderer sees: string indices (UTF-16 units) into the text.
export const markdownPlugins = [remarkGfm, sourceOffsets];

const processor = unified().use(remarkParse).use(markdownPlugins);

export function parseDocument(text: string): Root {
  return processor.runSync(processor.parse(text), text) as Root;
}
