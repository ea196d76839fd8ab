import { expect, it } from 'vitest';

// Outside text never becomes markup: no source of the interface parses or injects HTML.
const tree: Record<string, string> = import.meta.glob(['./**/*.{ts,tsx}', '!./unsafeHtml.test.ts'], {
  query: '?raw',
  import: 'default',
  eager: true,
});
const banned = ['rehype-raw', 'dangerouslySetInnerHTML', 'innerHTML', 'outerHTML', 'insertAdjacentHTML', 'DOMParser', 'document.write'];

it('no source parses or injects HTML', () => {
  expect(Object.keys(tree).length).toBeGreaterThan(20);
  const found = Object.entries(tree).flatMap(([path, text]) => banned.filter((word) => text.includes(word)).map((word) => `${path}: ${word}`));
  expect(found).toEqual([]);
});
