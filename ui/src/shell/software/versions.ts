// Version texts as the catalog and the installed bundles write them: an optional "v", two to five
// numeric groups, optional build data after "+" (ignored). Anything else is not comparable.
const pattern = /^[vV]?(\d+(?:\.\d+){1,4})(?:\+[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*)?$/;

export type Comparison = -1 | 0 | 1 | null;

export function parseVersion(text: string): number[] | null {
  const found = pattern.exec(text.trim());
  if (!found) return null;
  const groups = found[1].split('.').map(Number);
  return groups.every(Number.isSafeInteger) ? groups : null;
}

// -1 when `a` is older, 1 when newer, 0 when equal, null when either side is not comparable.
export function compareVersions(a: string, b: string): Comparison {
  const left = parseVersion(a);
  const right = parseVersion(b);
  if (!left || !right) return null;
  for (let at = 0; at < Math.max(left.length, right.length); at++) {
    const x = left[at] ?? 0;
    const y = right[at] ?? 0;
    if (x !== y) return x < y ? -1 : 1;
  }
  return 0;
}
