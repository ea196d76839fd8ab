// Which online queries the model first turns into search words.

const han = /\p{Script=Han}/u;
const qualifier = /\w+:\S/;

// The query with every white-space run collapsed into one space.
export const collapse = (query: string) => query.replace(/\s+/g, ' ').trim();

// A query holding a Han character or more than five words, and no search qualifier.
export function wantsKeywords(query: string): boolean {
  if (qualifier.test(query)) return false;
  return han.test(query) || collapse(query).split(' ').length > 5;
}
