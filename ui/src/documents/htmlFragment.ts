// One raw HTML fragment of a document read as the few things it may show: images, line breaks
// and text. Nothing of it ever becomes an element of its own.

export type FragmentItem =
  | { type: 'image'; url: string; alt: string }
  | { type: 'break' }
  | { type: 'text'; value: string };

// Maps a text piece (its value, source start and end) to what is shown; absent: shown as it is.
export type MapText = (value: string, start: number, end: number) => string;

const kept = new Set([
  'a', 'b', 'br', 'center', 'details', 'div', 'em', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'i', 'img', 'li',
  'p', 'picture', 'span', 'strong', 'sub', 'summary', 'table', 'tbody', 'td', 'th', 'thead', 'tr',
]);
const verbatim = new Set(['code', 'pre', 'kbd', 'samp', 'script', 'style']);

const leadingTag = /^<\/?([A-Za-z][A-Za-z0-9]*)(?=[\s/>]|$)/;

// The name of the tag a fragment begins with (lower case) and whether it closes, or null.
export function openingTag(text: string): { name: string; closing: boolean; length: number } | null {
  const match = leadingTag.exec(text);
  if (!match) return null;
  const end = text.indexOf('>');
  return { name: match[1].toLowerCase(), closing: text[1] === '/', length: end < 0 ? text.length : end + 1 };
}

// The change a whole HTML node makes to the verbatim depth: +1 for a lone opening tag of a
// verbatim element, -1 for a lone closing one, else 0.
export function verbatimStep(text: string): number {
  const tag = openingTag(text);
  if (!tag || !verbatim.has(tag.name)) return 0;
  if (text.indexOf('<', tag.length) >= 0) return 0;
  return tag.closing ? -1 : 1;
}

const pieces = /<!--[\s\S]*?(?:-->|$)|<\/?[A-Za-z][^>]*>?|[^<]+|</g;
const attribute = (tag: string, name: string): string | null => {
  const match = new RegExp(`\\s${name}\\s*=\\s*(?:"([^"]*)"|'([^']*)'|([^\\s"'>]+))`, 'i').exec(tag);
  return match ? (match[1] ?? match[2] ?? match[3]) : null;
};

// The items of one fragment whose text starts at `start` in the document. `map` is applied to
// text pieces outside verbatim elements; `depth` is the verbatim depth around the fragment.
export function htmlFragment(html: string, start: number, map?: MapText, depth = 0): FragmentItem[] {
  const first = openingTag(html);
  if (!first || !kept.has(first.name)) return [];
  const items: FragmentItem[] = [];
  let inner = depth;
  for (const match of html.matchAll(pieces)) {
    const piece = match[0];
    const at = start + match.index;
    if (piece.startsWith('<!--')) continue;
    const tag = openingTag(piece);
    if (tag) {
      if (verbatim.has(tag.name)) inner = Math.max(0, inner + (tag.closing ? -1 : 1));
      else if (tag.name === 'br') items.push({ type: 'break' });
      else if (tag.name === 'img' && !tag.closing) {
        const src = attribute(piece, 'src');
        if (src !== null) items.push({ type: 'image', url: src.replaceAll('&amp;', '&'), alt: attribute(piece, 'alt') ?? '' });
      }
      continue;
    }
    if (!piece.trim()) continue;
    const shown = map && inner === 0 ? map(piece, at, at + piece.length) : piece;
    items.push({ type: 'text', value: shown.replace(/\s+/g, ' ') });
  }
  return items;
}
