// Cutting a document's text into the pieces that are translated. Every offset is a string index
// (UTF-16 unit) into the document text; a segment's range is the excerpt key the core stores.

export const segmentLimit = 1800;

export interface Segment {
  text: string; // trimmed
  start: number; // range in the document text
  end: number;
  from: number; // position in the node's displayed value
  to: number;
}

// Spans never sent for translation: web and mail addresses, inline code, Markdown links and
// images written as text, character references and backslash escapes.
const protectedSpans = new RegExp(
  [
    String.raw`[A-Za-z0-9+.\-]+:\/\/\S*`,
    String.raw`www\.\S*`,
    String.raw`[A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,}`,
    String.raw`(\x60+)[\s\S]*?\1`,
    String.raw`!?\[[^\]]*\]\([^)]*\)`,
    String.raw`&(?:[A-Za-z][A-Za-z0-9]*|#[0-9]+|#[xX][0-9A-Fa-f]+);`,
    String.raw`\\[!-\/:-@\[-\x60{-~]`,
  ].join('|'),
  'g',
);
const letter = /\p{L}/u;
const isHigh = (code: number) => code >= 0xd800 && code <= 0xdbff;

// Chunks of at most 1800 units: a long gap is cut at its last space from the 901st unit on (the
// space begins the next chunk), else at the mark, never between the halves of a surrogate pair.
export function chunks(gap: string): { text: string; at: number }[] {
  const found: { text: string; at: number }[] = [];
  let at = 0;
  while (gap.length - at > segmentLimit) {
    const mark = at + segmentLimit;
    const space = gap.lastIndexOf(' ', mark);
    let cut = space >= at + 900 ? space : mark;
    if (cut === mark && isHigh(gap.charCodeAt(mark - 1))) cut -= 1;
    found.push({ text: gap.slice(at, cut), at });
    at = cut;
  }
  found.push({ text: gap.slice(at), at });
  return found;
}

// The pieces of a source slice: the slice itself when it reads as displayed, else its lines
// without their blockquote markers.
function piecesOf(slice: string, value: string): { text: string; at: number }[] {
  if (slice === value) return [{ text: slice, at: 0 }];
  const pieces: { text: string; at: number }[] = [];
  const lines = /[^\r\n]*(?:\r\n|\r|\n|$)/g;
  for (const match of slice.matchAll(lines)) {
    if (match[0] === '' && match.index >= slice.length) break;
    const line = match[0].replace(/(?:\r\n|\r|\n)$/, '');
    const marker = /^(?:[ \t]*> ?)*/.exec(line)![0].length;
    pieces.push({ text: line.slice(marker), at: match.index + marker });
  }
  return pieces;
}

// The segments of one text node (or HTML text piece) whose source slice starts at `start`.
export function segmentText(slice: string, value: string, start: number): Segment[] {
  const segments: Segment[] = [];
  const same = slice === value;
  let searchFrom = 0;
  for (const piece of piecesOf(slice, value)) {
    const gaps: { text: string; at: number }[] = [];
    let last = 0;
    for (const match of piece.text.matchAll(protectedSpans)) {
      gaps.push({ text: piece.text.slice(last, match.index), at: last });
      last = match.index + match[0].length;
    }
    gaps.push({ text: piece.text.slice(last), at: last });
    for (const gap of gaps) {
      for (const chunk of chunks(gap.text)) {
        const trimmed = chunk.text.trim();
        if (!trimmed || !letter.test(trimmed)) continue;
        const lead = chunk.text.length - chunk.text.trimStart().length;
        const offset = piece.at + gap.at + chunk.at + lead;
        let from: number;
        if (same) from = offset;
        else {
          from = value.indexOf(trimmed, searchFrom);
          if (from < 0) continue;
        }
        searchFrom = from + trimmed.length;
        segments.push({ text: trimmed, start: start + offset, end: start + offset + trimmed.length, from, to: from + trimmed.length });
      }
    }
  }
  return segments;
}
