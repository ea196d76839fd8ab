import { aliasRules } from '../data/tables';
import { curation } from '../data/curation';
import { phrase, pinyinMatches, type Phrase } from './pinyin';
import { findScenario, scenarioOption } from './scenarios';

// What one catalog item offers the search: lower-cased names (title first), phrase records of the
// title, alias words and group labels, the word set, and the lower-cased summary and extra texts.
export interface SearchIndex {
  names: string[];
  phrases: Phrase[];
  words: Set<string>;
  summary: string;
  extra: string;
}

// The fields of an item that the search reads.
export interface Searchable {
  fullName: string;
  title: string;
  summary: string;
  stars: number;
  pushedAt?: string | null;
  license?: string | null;
  search: SearchIndex;
}

interface IndexSource {
  fullName: string;
  name?: string;
  description?: string;
  license?: string | null;
  language?: string | null;
  topics?: readonly string[];
}

// The alias words of an item: its alias-table row, then every rule that its summary matches,
// each word once.
export function aliasWords(name: string, summary: string): string[] {
  const texts = [curation.aliases[name] ?? ''];
  for (const [pattern, words] of aliasRules) if (pattern.test(summary)) texts.push(words);
  const seen = new Set<string>();
  for (const text of texts) for (const word of text.split(' ')) if (word) seen.add(word);
  return [...seen];
}

export function searchIndex(item: IndexSource, title: string, summary: string, labels: readonly string[]): SearchIndex {
  const names = [title.toLowerCase(), (item.name ?? '').toLowerCase(), item.fullName.toLowerCase()];
  const phrases = [title, ...aliasWords(item.fullName.toLowerCase(), summary), ...labels].map(phrase);
  const lowerSummary = summary.toLowerCase();
  const extra = [item.description ?? '', item.license ?? '', item.language ?? '', ...(item.topics ?? [])]
    .join(' ')
    .toLowerCase();
  const words = new Set(
    [...names, lowerSummary, extra]
      .join(' ')
      .split(/[^a-z0-9+#]+/)
      .filter(Boolean),
  );
  return { names, phrases, words, summary: lowerSummary, extra };
}

const hanChar = /\p{Script=Han}/u;

// The query's tokens: lower-cased, Han text parted from letters and digits, split at white space.
export function queryTokens(text: string): string[] {
  return text
    .trim()
    .toLowerCase()
    .replace(/(\p{Script=Han})(?=[a-z0-9])/gu, '$1 ')
    .replace(/([a-z0-9])(?=\p{Script=Han})/gu, '$1 ')
    .split(/\s+/u)
    .filter(Boolean);
}

const found = (index: SearchIndex, word: string) =>
  index.summary.includes(word) || index.phrases.some((record) => record.value.includes(word));
const hanRun = (text: string) => [...text].every((char) => hanChar.test(char));

// Up to two words that a compound token stands for, when the index holds them.
export function splitCompound(index: SearchIndex, token: string): string[] {
  if (token.startsWith('做') && token.length > 2 && found(index, `制作${token.slice(1)}`)) return [`制作${token.slice(1)}`];
  const head = token.slice(0, -2);
  if (/(?:软件|工具|应用)$/.test(token) && head.length >= 2 && hanRun(head) && found(index, head)) return [head];
  if (token.length >= 4 && hanRun(token)) {
    for (let cut = 2; cut <= token.length - 2; cut++) {
      const left = token.slice(0, cut);
      const right = token.slice(cut);
      if (found(index, left) && found(index, right)) return [left, right];
    }
  }
  return [];
}

const letters = /^[a-z]+$/;

// Three letters inside a name that read as part of a longer word: not a word of the item, not
// written in capitals in the title, and no name piece begins or ends with them.
function buried(index: SearchIndex, token: string): boolean {
  if (token.length !== 3 || !letters.test(token)) return false;
  if (!index.names.some((name) => name.includes(token)) || index.words.has(token)) return false;
  if (index.phrases[0]?.text.includes(token.toUpperCase())) return false;
  return !index.names.some((name) =>
    name.split(/[^a-z]+/).some((piece) => piece.startsWith(token) || piece.endsWith(token)),
  );
}

// How well one token matches an item, 0 to 10; 0 leaves the item out.
export function tokenScore(index: SearchIndex, token: string): number {
  if (index.names.includes(token)) return 10;
  if (index.phrases.some((record) => record.value === token || pinyinMatches(record, token))) return 8;
  if (index.names[0].startsWith(token) || index.names[1].startsWith(token)) return 7;
  if ((token.length <= 2 && letters.test(token) && !index.words.has(token)) || buried(index, token)) return 0;
  if (index.names.some((name) => name.includes(token))) return 6;
  if (index.summary.includes(token)) return 5;
  if (index.phrases.some((record) => record.value.includes(token))) return 4;
  if (index.extra.includes(token) && (token.length !== 3 || !letters.test(token) || index.words.has(token))) return 2;
  return splitCompound(index, token).length > 0 ? 1 : 0;
}

export type Order = 'stars' | 'recent' | 'name';

const collator = new Intl.Collator('zh-CN');

function sorted<T extends Searchable>(entries: { item: T; rank: number }[], order: Order): T[] {
  if (order === 'name') entries.sort((a, b) => collator.compare(a.item.title, b.item.title));
  else if (order === 'recent') {
    entries.sort((a, b) => {
      const left = a.item.pushedAt ?? '';
      const right = b.item.pushedAt ?? '';
      return left === right ? 0 : left < right ? 1 : -1;
    });
  } else entries.sort((a, b) => b.rank - a.rank || b.item.stars - a.item.stars);
  return entries.map((entry) => entry.item);
}

// The items that match a query, best first (or by recency or name); an empty query keeps all.
export function rankItems<T extends Searchable>(items: readonly T[], query: string, order: Order = 'stars'): T[] {
  const q = query.trim().toLowerCase();
  const tokens = queryTokens(q);
  const joined = tokens.join('');
  const scenario = q ? findScenario(q) : null;
  const entries: { item: T; rank: number }[] = [];
  for (const item of items) {
    if (!q) {
      entries.push({ item, rank: 0 });
      continue;
    }
    const index = item.search;
    if (index.names.includes(q)) entries.push({ item, rank: 12 });
    else if (scenario && scenarioOption(scenario, item)) entries.push({ item, rank: 11 });
    else if (tokens.length >= 2 && index.phrases.some((record) => record.spelling === joined || record.value === joined)) {
      entries.push({ item, rank: 9 });
    } else {
      let total = 0;
      let missed = false;
      for (const token of tokens) {
        const score = tokenScore(index, token);
        if (score === 0) {
          missed = true;
          break;
        }
        total += score;
      }
      if (!missed && tokens.length > 0) entries.push({ item, rank: total / tokens.length });
    }
  }
  return sorted(entries, order);
}

// The words to mark in a result and the line shown under it.
export function explainMatch(item: Searchable & { topics?: readonly string[]; language?: string | null }, query: string) {
  const scenario = findScenario(query);
  if (scenario && scenarioOption(scenario, item)) {
    return { terms: [query.trim()], detail: `${scenario.brands.join(' / ')} 的开源替代 · ${item.summary}` };
  }
  const index = item.search;
  const tokens = queryTokens(query);
  const terms = [...tokens];
  for (const token of tokens) {
    const inside =
      index.summary.includes(token) ||
      index.names[0].includes(token) ||
      index.phrases.some((record) => record.value.includes(token));
    if (!inside) terms.push(...splitCompound(index, token));
  }
  const joined = tokens.join('');
  const matched =
    index.phrases.find((record) => record.value === joined || pinyinMatches(record, joined)) ??
    index.phrases.find((record) => terms.some((term) => pinyinMatches(record, term) || record.value === term));
  if (matched && !terms.includes(matched.value)) terms.unshift(matched.value);
  const candidates = [
    matched?.text,
    item.fullName,
    item.language ?? undefined,
    item.license ?? undefined,
    ...(item.topics ?? []),
    ...index.phrases.map((record) => record.text),
  ];
  const fresh = (term: string) => !index.summary.includes(term) && !index.names[0].includes(term);
  const shown = candidates.find(
    (text) => text && terms.some((term) => fresh(term) && text.toLowerCase().includes(term)),
  );
  return { terms, detail: shown ? `${shown} · ${item.summary}` : item.summary };
}
