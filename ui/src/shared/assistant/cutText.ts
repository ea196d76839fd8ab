// Cutting text to a number of UTF-16 code units without splitting a grapheme cluster.

const clusters = new Intl.Segmenter(undefined, { granularity: 'grapheme' });

// The text itself when it has at most `limit` units; else the text up to the start of the
// cluster that holds unit `limit`.
export function cutText(text: string, limit: number): string {
  if (text.length <= limit) return text;
  for (const { index, segment } of clusters.segment(text)) {
    if (index + segment.length > limit) return text.slice(0, index);
  }
  return text;
}
