import type { ReactNode } from 'react';

const escape = (term: string) => term.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// The text with every occurrence of any term marked; the text stays text, never markup.
export function markTerms(text: string, terms: readonly string[]): ReactNode {
  const wanted = terms.filter(Boolean);
  if (!wanted.length) return text;
  const pattern = new RegExp(`(${wanted.map(escape).join('|')})`, 'giu');
  return text.split(pattern).map((piece, at) => (at % 2 === 1 ? <mark key={at}>{piece}</mark> : piece));
}
