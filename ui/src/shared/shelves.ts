import { essentialsList, generalPicks, macPicks } from '../data/shelves';
import type { Listings } from '../shell/storage';
import type { CatalogItem } from './catalog';
import { rankItems } from './search';

export type Shelf = 'picks' | 'arrivals' | 'essentials' | 'recent';

const pick = (names: readonly string[], items: readonly CatalogItem[]) => {
  const byName = new Map(items.map((item) => [item.fullName.toLowerCase(), item]));
  return names.flatMap((name) => byName.get(name.toLowerCase()) ?? []);
};

// A shelf's items in shelf order.
export function shelfItems(shelf: Shelf, items: readonly CatalogItem[], platform: string, listings: Listings): CatalogItem[] {
  if (shelf === 'recent') return rankItems(items, '', 'recent');
  if (shelf === 'arrivals') {
    const seen = (item: CatalogItem) => listings[item.fullName.toLowerCase()] ?? 0;
    return [...items].sort((a, b) => seen(b) - seen(a) || b.stars - a.stars);
  }
  if (shelf === 'essentials') return pick(essentialsList[platform] ?? [], items);
  return pick(platform === 'macos' ? [...macPicks, ...generalPicks] : generalPicks, items);
}
