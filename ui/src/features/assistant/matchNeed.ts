import { alternativePairs } from '../../data';
import { featureTags, type CatalogItem } from '../../shared/catalog';
import { findScenario, scenarioMatches, scenarioOption, scenarios, type Scenario } from '../../shared/scenarios';
import { rankItems } from '../../shared/search';
import { rewriteNeed } from './needRewrites';

// One local answer to a need: a catalog item and the line that says why it fits.
export interface LocalResult {
  item: CatalogItem;
  reason: string;
}

const limit = 8;

// The fit text of an option, when the team has written one.
const optionFit = (repo: string): string | undefined => alternativePairs[repo.toLowerCase()]?.fit;

// An item with its reason: the fit text of its alternatives option, else its summary.
export function catalogPick(item: CatalogItem): LocalResult {
  for (const scenario of scenarios) {
    const option = scenarioOption(scenario, item);
    if (option) return { item, reason: optionFit(option.repo) ?? item.summary };
  }
  return { item, reason: item.summary };
}

// The need as the matching reads it: NFKC, trimmed, lower-cased, without closing marks, with
// common misspellings of a few words corrected.
export function normalizeNeed(text: string): string {
  return text
    .normalize('NFKC')
    .trim()
    .toLowerCase()
    .replace(/[。?!]+$/u, '')
    .replace(/剪[切贴]版/gu, '剪贴板')
    .replace(/菜但栏/gu, '菜单栏')
    .replace(/音亮/gu, '音量');
}

const tooGeneral = new Set(['免费', '软件', '开源', '中文', '工具', '应用', 'mac', 'macos', 'windows']);
const nothingWanted = /(?:不要|别|别再|不用|不需要)(?:推荐|找)?任何(?:软件|工具|应用|东西)|不用找(?:软件|工具|应用)/u;

// Whether a normalised need asks for nothing that the catalog could answer.
function wantsNothing(text: string): boolean {
  return !text || !/[\p{L}\p{N}]/u.test(text) || tooGeneral.has(text) || nothingWanted.test(text);
}

const tokenRun = /[a-z0-9.+#-]+/g;
const tokenWord = /^[a-z0-9.+#-]+$/;
const tokensOf = (text: string) => text.match(tokenRun) ?? [];

// A normalised need with its tokens, for the tests that ask whether a word is named in it.
interface Need {
  text: string;
  tokens: string[];
  letterTokens: string[];
}

const notLetterTokens = new Set(['windows', 'macos', 'mac', 'app', 'tavelo']);

function readNeed(text: string): Need {
  const tokens = tokensOf(text);
  return { text, tokens, letterTokens: tokens.filter((token) => /[a-z]/.test(token) && !notLetterTokens.has(token)) };
}

// A word is named by a need when it is one of its tokens (for a word of token characters) or,
// for any other word, when the need contains it. An empty word is never named.
function named(need: Need, word: string): boolean {
  if (!word) return false;
  return tokenWord.test(word) ? need.tokens.includes(word) : need.text.includes(word);
}

const exclusionWord =
  /(?:排除掉?|除了|不要|不用|不想|不考虑|别|不推荐|去掉|不选)再?(?:给我)?(?:推荐|使用|选用|用|要)?[\s:「“"]*/gu;
const exceptPhrase = /(?:^|[,;])([^,;]*)除外/gu;
const asciiAlnum = /^[a-z0-9]/;

// The items that one excluded name stands for: those with an index name that begins it (not
// running on into a longer ASCII word), and for a name beginning with an ASCII word, those whose
// title begins with that word and a space and that have it as a phrase.
function excludedBy(name: string, items: readonly CatalogItem[]): CatalogItem[] {
  const word = /^[a-z0-9]+/.exec(name)?.[0];
  return items.filter((item) => {
    const { names, phrases } = item.search;
    const prefix = names.some((indexName) => indexName && name.startsWith(indexName) && !asciiAlnum.test(name.slice(indexName.length)));
    if (prefix) return true;
    return !!word && names[0].startsWith(`${word} `) && phrases.some((record) => record.value === word);
  });
}

// The candidates without the items that the need excludes ("除了 …", "不要 …", "… 除外").
export function dropExcluded(text: string, items: readonly CatalogItem[]): CatalogItem[] {
  const parts = [
    ...[...text.matchAll(exclusionWord)].map((match) => text.slice(match.index + match[0].length)),
    ...[...text.matchAll(exceptPhrase)].map((match) => match[1]),
  ];
  const excluded = new Set<CatalogItem>();
  for (const part of parts) {
    for (const name of part.split(/、|,|和|或|以及/u).map((piece) => piece.trim())) {
      const found = excludedBy(name, items);
      if (found.length === 0) break;
      for (const item of found) excluded.add(item);
    }
  }
  return items.filter((item) => !excluded.has(item));
}

const onlyThis = /只找|只想要|只要|只推荐|仅限|仅找|仅此|不接受其他|不要替代/u;
const platformAside = /windows|macos|mac\s|其他|替代|只要它/u;
const hanPair = /^\p{Script=Han}{2}$/u;

// How many two-character Han runs of the summary the need holds (distinct; a hit moves the
// scan past both characters), plus the item's words among the need's longer letter tokens.
function summaryOverlap(need: Need, item: CatalogItem): number {
  const chars = [...item.search.summary];
  const pairs = new Set<string>();
  for (let at = 0; at + 1 < chars.length; at++) {
    const pair = chars[at] + chars[at + 1];
    if (hanPair.test(pair) && need.text.includes(pair)) {
      pairs.add(pair);
      at++;
    }
  }
  const words = new Set(need.letterTokens.filter((token) => token.length >= 3 && item.search.words.has(token)));
  return pairs.size + words.size;
}

// The number of the item's phrases and feature tags (two characters or more) that the need names;
// "笔记" counts only where the need does not go on to "笔记本".
function phraseScore(need: Need, item: CatalogItem): number {
  const values = new Set([...item.search.phrases.map((record) => record.value), ...featureTags(item).map((tag) => tag.toLowerCase())]);
  let score = 0;
  for (const value of values) {
    if ([...value].length < 2) continue;
    if (value === '笔记' ? /笔记(?!本)/u.test(need.text) : named(need, value)) score++;
  }
  return score;
}

// Equal, or one character inserted, removed or replaced, or two neighbours swapped.
export function withinOneEdit(a: string, b: string): boolean {
  if (a === b) return true;
  const x = [...a];
  const y = [...b];
  if (Math.abs(x.length - y.length) > 1) return false;
  let start = 0;
  while (start < x.length && start < y.length && x[start] === y[start]) start++;
  let endX = x.length;
  let endY = y.length;
  while (endX > start && endY > start && x[endX - 1] === y[endY - 1]) {
    endX--;
    endY--;
  }
  const left = endX - start;
  const right = endY - start;
  if (left + right <= 1) return true;
  if (left === 1 && right === 1) return true;
  return left === 2 && right === 2 && x[start] === y[start + 1] && x[start + 1] === y[start];
}

const ranked = (items: readonly CatalogItem[], query: string) => rankItems(items, query).slice(0, limit).map(catalogPick);

// The options of a scenario that the candidates hold and that have a fit text, with that text.
function scenarioResults(scenario: Scenario, candidates: readonly CatalogItem[]): LocalResult[] {
  return scenarioMatches(scenario, candidates).flatMap(({ option, item }) => {
    const fit = optionFit(option.repo);
    return fit ? [{ item, reason: fit }] : [];
  });
}

// The answer to one need (or one piece of several) from the candidates, at most 8.
export function matchSegment(text: string, candidates: readonly CatalogItem[]): LocalResult[] {
  const need = readNeed(text);
  const onlyOne = onlyThis.test(text);
  if (onlyOne && !text.includes('只找别的')) {
    const wanted = candidates.filter((item) => item.search.names.some((name) => named(need, name)));
    if (wanted.length > 0) return wanted.slice(0, limit).map(catalogPick);
    if (need.letterTokens.length > 0 && platformAside.test(text)) return [];
  }

  const scenario =
    scenarios.find((entry) => entry.brands.some((brand) => named(need, brand.toLowerCase()))) ??
    (/替代|代替|^[a-z]/u.test(text) ? findScenario(text) : null);
  if (scenario) return scenarioResults(scenario, candidates);

  const rewritten = ranked(candidates, rewriteNeed(text) ?? text);
  if (rewritten.length > 0) return rewritten;

  if (need.letterTokens.length >= 2) {
    const byWords = ranked(candidates, need.letterTokens.join(' '));
    if (byWords.length > 0) return byWords;
  }

  const misspelt = new Set<CatalogItem>();
  for (const token of need.letterTokens) {
    if (token.length < 5 || !/^[a-z][a-z0-9]*$/.test(token)) continue;
    for (const item of candidates) if (withinOneEdit(item.search.names[0], token)) misspelt.add(item);
  }
  if (misspelt.size === 1) return [...misspelt].map(catalogPick);

  let scored = candidates.map((item) => ({ item, score: phraseScore(need, item) })).filter((entry) => entry.score >= 1);
  if (scored.length === 0 && !onlyOne) {
    scored = candidates.map((item) => ({ item, score: summaryOverlap(need, item) })).filter((entry) => entry.score >= 2);
  }
  scored.sort((a, b) => b.score - a.score || b.item.stars - a.item.stars);
  return scored.slice(0, limit).map((entry) => catalogPick(entry.item));
}

const severalNeeds = /分开找|分别(找|推荐)|各(推荐|找)|另一个/u;

// The local catalog's answer to a need in everyday words: at most 8 items, each with a reason.
export function matchNeed(items: readonly CatalogItem[], need: string): LocalResult[] {
  const text = normalizeNeed(need);
  if (wantsNothing(text)) return [];
  const candidates = dropExcluded(text, items);
  if (!severalNeeds.test(text)) return matchSegment(text, candidates);

  const pieces = text
    .split(/,|、|和|另一个/u)
    .map((piece) => piece.trim())
    .filter(Boolean)
    .slice(0, 4);
  const answers = pieces.map((piece) => matchSegment(piece, candidates)).filter((results) => results.length > 0);
  const seen = new Set<CatalogItem>();
  const merged: LocalResult[] = [];
  for (const result of [...answers.map((results) => results[0]), ...answers.flat()]) {
    if (seen.has(result.item)) continue;
    seen.add(result.item);
    merged.push(result);
  }
  return merged.slice(0, limit);
}
