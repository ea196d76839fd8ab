import { readDocument } from './documentTree';
import { segmentLimit, segmentText } from './segments';

// Where a translation goes in the shown text: per text node (keyed by its source start), the
// parts of its displayed value and the range key whose translation replaces each.
export interface PlanEntry {
  from: number;
  to: number;
  source: number;
  key: string;
}

export interface TranslationPlan {
  chinese: boolean;
  nodes: Record<number, PlanEntry[]>;
  ranges: [number, number][];
}

export type Translations = Readonly<Record<string, string>>;

export const batchRanges = 24;
export const rangeKey = (range: readonly [number, number]) => `${range[0]}:${range[1]}`;
const keyRange = (key: string): [number, number] => key.split(':').map(Number) as [number, number];

const chineseReadme = /(?:^|\/)readme[._-](?:zh|zh-cn|zh_cn|zh-hans|zh_hans|cn)\.md$/i;
const han = /\p{Script=Han}/gu;
const letters = /\p{L}/gu;
const kana = /[\p{Script=Hiragana}\p{Script=Katakana}]/u;
const count = (text: string, pattern: RegExp) => text.match(pattern)?.length ?? 0;

export function translationPlan(text: string, path: string, repo: string): TranslationPlan {
  if (chineseReadme.test(path)) return { chinese: true, nodes: {}, ranges: [] };
  const name = repo.slice(repo.indexOf('/') + 1).toLowerCase();
  const nodes: Record<number, PlanEntry[]> = {};
  const firstRange = new Map<string, [number, number]>();
  const ranges: [number, number][] = [];
  let hanCount = 0;
  let letterCount = 0;
  let sawKana = false;
  for (const { value, start, end } of readDocument(text).pieces) {
    for (const segment of segmentText(text.slice(start, end), value, start)) {
      if (segment.text.toLowerCase() === name) continue;
      const hans = count(segment.text, han);
      const withKana = kana.test(segment.text);
      hanCount += hans;
      letterCount += count(segment.text, letters);
      sawKana ||= withKana;
      if (hans > 0 && !withKana) continue;
      let range = firstRange.get(segment.text);
      if (!range) {
        range = [segment.start, segment.end];
        firstRange.set(segment.text, range);
        ranges.push(range);
      }
      (nodes[start] ??= []).push({ from: segment.from, to: segment.to, source: segment.start, key: rangeKey(range) });
    }
  }
  const chinese = !sawKana && hanCount > 0 && hanCount * 4 >= letterCount;
  return chinese ? { chinese, nodes: {}, ranges: [] } : { chinese, nodes, ranges };
}

// The plan of a usage excerpt (its text starts at `start` in the document): its own nodes,
// positioned relative to the excerpt, keeping the keys of the whole document.
export function restrictPlan(plan: TranslationPlan, start: number, excerpt: string): TranslationPlan {
  const end = start + excerpt.length;
  const nodes: Record<number, PlanEntry[]> = {};
  const used = new Set<string>();
  for (const [at, entries] of Object.entries(plan.nodes)) {
    const source = Number(at);
    if (source < start || source >= end) continue;
    const inside = entries.filter((entry) => entry.source + (keyRange(entry.key)[1] - keyRange(entry.key)[0]) <= end);
    if (!inside.length) continue;
    nodes[source - start] = inside.map((entry) => ({ ...entry, source: entry.source - start }));
    for (const entry of inside) used.add(entry.key);
  }
  return { chinese: plan.chinese, nodes, ranges: plan.ranges.filter((range) => used.has(rangeKey(range))) };
}

// A node's displayed value with each planned part replaced by its translation, where there is one.
export function applyTranslations(value: string, entries: readonly PlanEntry[] | undefined, translations: Translations): string {
  if (!entries?.length) return value;
  let shown = '';
  let at = 0;
  for (const entry of entries) {
    const translated = translations[entry.key];
    if (translated === undefined) continue;
    shown += value.slice(at, entry.from) + translated;
    at = entry.to;
  }
  return shown + value.slice(at);
}

// The whole document text with every segment translated, or null while any is not.
export function fullTranslation(text: string, plan: TranslationPlan, translations: Translations): string | null {
  if (!plan.ranges.length || plan.ranges.some((range) => translations[rangeKey(range)] === undefined)) return null;
  const entries = Object.values(plan.nodes)
    .flat()
    .sort((a, b) => a.source - b.source);
  let result = '';
  let at = 0;
  for (const entry of entries) {
    const [start, end] = keyRange(entry.key);
    if (entry.source < at) continue;
    result += text.slice(at, entry.source) + translations[entry.key];
    at = entry.source + (end - start);
  }
  return result + text.slice(at);
}

// The ranges still to translate, in batches the core accepts: at most 24 ranges and 1800 units.
export function translationBatches(ranges: readonly [number, number][], translations: Translations): [number, number][][] {
  const batches: [number, number][][] = [];
  let batch: [number, number][] = [];
  let length = 0;
  for (const range of ranges) {
    if (translations[rangeKey(range)] !== undefined) continue;
    const size = range[1] - range[0];
    if (batch.length && (batch.length === batchRanges || length + size > segmentLimit)) {
      batches.push(batch);
      batch = [];
      length = 0;
    }
    batch.push(range);
    length += size;
  }
  if (batch.length) batches.push(batch);
  return batches;
}
