// The second check of a "search" answer, against the results the request was made from.

export const noPicks = '没有可核对的推荐，已保留原始结果';

export interface Pick<T> {
  item: T;
  reason: string;
}

function matches(answer: string): unknown[] {
  try {
    const value: unknown = JSON.parse(answer);
    const list = value && typeof value === 'object' ? (value as { matches?: unknown }).matches : undefined;
    return Array.isArray(list) ? list : [];
  } catch {
    return [];
  }
}

// Up to three picks {item, reason} in answer order: the id names a result exactly, each result
// once, the reason is plain text of 1 to 300 units. Fails with `noPicks` when none is left.
export function checkPicks<T extends { fullName: string }>(answer: string, results: readonly T[]): Pick<T>[] {
  const picks: Pick<T>[] = [];
  for (const entry of matches(answer)) {
    if (picks.length === 3) break;
    if (!entry || typeof entry !== 'object') continue;
    const { id, reason } = entry as { id?: unknown; reason?: unknown };
    const item = results.find((result) => result.fullName === id);
    if (!item || picks.some((pick) => pick.item === item) || typeof reason !== 'string') continue;
    const text = reason.trim();
    if (!text || text.length > 300 || /:\/\/|[<>]/.test(text)) continue;
    picks.push({ item, reason: text });
  }
  if (!picks.length) throw new Error(noPicks);
  return picks;
}
