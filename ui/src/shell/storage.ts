import type { CatalogApp } from './types';

// The interface's preferences in the web view's local storage: a failed read gives the
// default, a failed write is ignored unless the caller asks to hear of it.

export function readStored(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

// Writes or, for null, removes a key; yields whether it worked.
export function writeStored(key: string, value: string | null): boolean {
  try {
    if (value === null) window.localStorage.removeItem(key);
    else window.localStorage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

export function readJson(key: string): unknown {
  const text = readStored(key);
  if (text === null) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

export type Theme = 'system' | 'light' | 'dark';

export function storedTheme(): Theme {
  const value = readStored('tavelo.theme');
  return value === 'light' || value === 'dark' ? value : 'system';
}

export type Listings = Record<string, number>;

export const listingsKey = (platform: string) => `tavelo.listings.${platform}`;

// The stored first-seen map, or an empty one; entries that are not finite numbers are dropped.
export function storedListings(platform: string): Listings {
  const value = readJson(listingsKey(platform));
  if (!value || typeof value !== 'object' || Array.isArray(value)) return {};
  const map: Listings = {};
  for (const [repo, time] of Object.entries(value)) if (typeof time === 'number' && Number.isFinite(time)) map[repo] = time;
  return map;
}

// The map with every listed app of the platform that has no first-seen time given `now`;
// the same map when nothing changed.
export function extendListings(map: Listings, apps: readonly CatalogApp[], platform: string, now: number): Listings {
  let changed: Listings | null = null;
  for (const app of apps) {
    const listed = app.github === true || app.downloads?.[platform]?.file === true;
    const key = app.fullName.toLowerCase();
    if (!listed || Number.isFinite((changed ?? map)[key])) continue;
    changed ??= { ...map };
    changed[key] = now;
  }
  return changed ?? map;
}

const historyKey = 'tavelo.searchHistory';

export function storedSearchHistory(): string[] {
  const value = readJson(historyKey);
  if (!Array.isArray(value)) return [];
  return value.filter((entry): entry is string => typeof entry === 'string' && entry.trim() !== '').slice(0, 6);
}

export function storeSearchHistory(history: readonly string[]) {
  writeStored(historyKey, history.length ? JSON.stringify(history) : null);
}
