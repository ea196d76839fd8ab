import { categories, categoryLabels } from '../data/categories';
import { curation } from '../data/curation';
import { topicTags } from '../data/tables';
import { groupKeys, type GroupKey } from '../data/types';
import type { CatalogApp, Charts } from '../shell/types';
import { aliasWords, searchIndex, type SearchIndex } from './search';

// One entry of the interface's catalog: the app's own keys with its shown title and summary,
// its one or two categories, its search index and, for a listed monthly project, its issue.
export type CatalogItem = CatalogApp & {
  title: string;
  summary: string;
  groups: GroupKey[];
  search: SearchIndex;
  projectIssue?: number;
};

const isGroup = (key: unknown): key is GroupKey => typeof key === 'string' && (groupKeys as readonly string[]).includes(key);

// The catalog's apps with the chart's star counts and push times where the chart is fresher
// (always for apps of the outside catalog service).
export function applyChartStars(apps: readonly CatalogApp[], generatedAt: string, chart: Charts): CatalogApp[] {
  const moment = Date.parse(generatedAt);
  return apps.map((app) => {
    const entry = chart.entries[app.fullName.toLowerCase()];
    if (!entry) return app;
    if (app.manifest === undefined && entry.at * 1000 < moment) return app;
    return { ...app, stars: entry.stars, pushedAt: entry.pushedAt };
  });
}

const remembered = new Map<string, GroupKey[]>();

// One or two categories from an app's topics and description, `other` when nothing fits.
export function autoGroups(app: Pick<CatalogApp, 'fullName' | 'topics' | 'description'>): GroupKey[] {
  const topics = (app.topics ?? []).map((topic) => topic.toLowerCase());
  const description = app.description ?? '';
  const key = `${app.fullName} ${topics.join(',')} ${description}`;
  const known = remembered.get(key);
  if (known) return known;
  const topicSet = new Set(topics);
  const scored: { key: GroupKey; score: number }[] = [];
  for (const category of categories) {
    if (!category.pattern) continue;
    let score = 3 * category.topics.filter((word) => topicSet.has(word)).length;
    const matches = new Set((description.match(category.pattern) ?? []).map((text) => text.toLowerCase()));
    score += Math.min(2, matches.size);
    if (score > 0) scored.push({ key: category.key, score });
  }
  scored.sort((a, b) => b.score - a.score);
  const groups: GroupKey[] = scored.length
    ? scored.filter((entry, at) => at === 0 || entry.score >= 0.6 * scored[0].score).slice(0, 2).map((entry) => entry.key)
    : ['other'];
  if (remembered.size > 5000) remembered.clear();
  remembered.set(key, groups);
  return groups;
}

// How many answers `autoGroups` holds at the moment.
export const autoGroupsRemembered = () => remembered.size;

// The present value of the first source that has one: a missing key or null falls through.
const first = (...values: unknown[]): string | undefined =>
  values.find((value): value is string => typeof value === 'string');

// The apps this platform can use, as catalog items, in catalog order.
export function listCatalog(apps: readonly CatalogApp[], platform: string): CatalogItem[] {
  const items: CatalogItem[] = [];
  for (const app of apps) {
    const download = app.downloads?.[platform];
    if (!(download?.file === true || (app.github === true && !!app.access))) continue;
    const name = app.fullName.toLowerCase();
    const override = curation.overrides[name];
    const title = first(override?.title, app.title, app.name) ?? '';
    const summary = first(override?.summary, curation.summaries[name], app.summary, app.description) ?? '';
    const candidate = override?.group ?? first(app.localCategory) ?? (app.manifest !== undefined ? app.categories?.[0] : undefined);
    const groups = isGroup(candidate) ? [candidate] : autoGroups(app);
    const search = searchIndex(app, title, summary, groups.map((group) => categoryLabels[group]));
    items.push({ ...app, title, summary, groups, search, projectIssue: undefined });
  }
  return items;
}

// The shown title of a repository known only by name.
export function curatedTitle(repo: string): string {
  return curation.overrides[repo.toLowerCase()]?.title ?? repo.slice(repo.indexOf('/') + 1);
}

// Up to three feature tags: the curated ones, else those of the item's topics.
export function featureTags(item: Pick<CatalogItem, 'fullName' | 'topics'>): string[] {
  const curated = curation.featureTags[item.fullName.toLowerCase()];
  if (curated) return curated.slice(0, 3);
  const tags: string[] = [];
  for (const topic of item.topics ?? []) {
    const tag = topicTags[topic];
    if (tag && !tags.includes(tag)) tags.push(tag);
  }
  return tags.slice(0, 3);
}

// Up to three other items that share tags or alias words with this one, best first.
export function similarApps(item: CatalogItem, items: readonly CatalogItem[]): CatalogItem[] {
  const tags = featureTags(item);
  const aliases = new Set(aliasWords(item.fullName.toLowerCase(), item.summary));
  const scored: { other: CatalogItem; score: number }[] = [];
  for (const other of items) {
    if (other.fullName === item.fullName) continue;
    const theirs = featureTags(other);
    const shared = theirs.filter((tag) => tags.includes(tag)).length;
    const firstTag = tags.length > 0 && theirs[0] === tags[0] ? 2 : 0;
    const phrases = other.search.phrases.filter((record) => aliases.has(record.text)).length;
    const score = 3 * shared + firstTag + Math.min(phrases, 3);
    if (score > 0) scored.push({ other, score });
  }
  scored.sort((a, b) => b.score - a.score || b.other.stars - a.other.stars);
  return scored.slice(0, 3).map((entry) => entry.other);
}

// A star count as text: below 1000 as it is, else thousands with one decimal and "k".
export function starText(count: number): string {
  if (count < 1000) return String(count);
  const tenths = Math.floor(count / 100 + 0.5);
  return `${(tenths / 10).toFixed(1).replace(/\.0$/, '')}k`;
}
