import type { Nodes } from 'mdast';
import { readDocument } from './documentTree';
import { resolveDocumentImage } from './resolveImage';

export const galleryLimit = 8;
const decorative = new Set(['badge', 'badges', 'logo', 'icon', 'icons', 'avatar', 'shield', 'shields']);

// A picture that only decorates: one of the words above as a whole part of its address.
const isDecorative = (address: string) => address.split('?')[0].split(/[/_.-]/).some((part) => decorative.has(part));

// The document's own pictures, in order, distinct, at most eight.
export function galleryImages(text: string, repo: string, path: string): string[] {
  const found: string[] = [];
  const walk = (node: Nodes) => {
    if (found.length >= galleryLimit) return;
    if (node.type === 'image') {
      const address = resolveDocumentImage(node.url, repo, path);
      if (address && !isDecorative(address) && !found.includes(address)) found.push(address);
    }
    if ('children' in node) for (const child of node.children as Nodes[]) walk(child);
  };
  walk(readDocument(text).tree);
  return found;
}
