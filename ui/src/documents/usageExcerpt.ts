import type { Heading, Nodes } from 'mdast';
import { readDocument } from './documentTree';

export const excerptLimit = 4000;

const usageHeading =
  /^(?:\p{Extended_Pictographic}\uFE0F?\s*)?(?:quick start|quickstart|getting started|usage|how to use|使用方法|快速入门|快速开始|开始使用|使用教程|使用说明|基本用法)\s*[:：]?$/iu;

const plain = (node: Nodes): string =>
  'value' in node && typeof node.value === 'string' ? node.value : 'children' in node ? (node.children as Nodes[]).map(plain).join('') : '';

// The usage section of a README: the text under its first top-level usage heading up to the next
// heading of the same or a higher level, trimmed and cut to 4000 characters, with its offset.
export function usageExcerpt(text: string): { text: string; start: number } | null {
  const headings = readDocument(text).tree.children.filter((node): node is Heading => node.type === 'heading');
  const at = headings.findIndex((heading) => usageHeading.test(plain(heading).trim()));
  if (at < 0) return null;
  const heading = headings[at];
  const from = heading.position?.end.offset;
  if (from === undefined) return null;
  const next = headings.slice(at + 1).find((other) => other.depth <= heading.depth);
  const to = next?.position?.start.offset ?? text.length;
  const section = text.slice(from, to);
  const lead = section.length - section.trimStart().length;
  const body = section.trim().slice(0, excerptLimit);
  return body ? { text: body, start: from + lead } : null;
}
