// The setup lists' names, the file the interface imports and the platform coverage of a list.

import type { Answer } from '../../shell/answers';

export type SetupList = Answer<'save_setup_list'>;

export type Checked<T> = { ok: true; value: T } | { ok: false; error: string };

export const nameRule = '请输入 1 至 40 个字符的有效清单名称';
const nameTaken = '已有同名清单，请换个名称';
const notJson = '文件不是有效的 JSON，请选择 Tavelo 导出的清单';
const badFormat = '清单格式或版本不受支持';
export const tooMany = '每份清单最多支持 5000 项';
const badEntry = '清单中有无效的项目标识';
const tooLarge = '请选择不超过 2 MB 的清单文件';
const notUtf8 = '无法读取文件，请选择 UTF-8 编码的 JSON 清单';

export const maxEntries = 5000;
export const maxFileBytes = 2097152;
const maxName = 40;
const forbidden = /[\p{Cc}\p{Cs}\p{Bidi_Control}]/u;
const entry = /^[A-Za-z0-9_-][A-Za-z0-9_.-]{0,119}\/[A-Za-z0-9_-][A-Za-z0-9_.-]{0,119}$/;

const codePoints = (text: string) => [...text];

// The error of a list name against the other lists (all but `id`), or '' when it may be used.
export function checkListName(name: string, lists: readonly SetupList[], id?: number): string {
  const trimmed = name.trim();
  const length = codePoints(trimmed).length;
  if (length === 0 || length > maxName || forbidden.test(trimmed)) return nameRule;
  const key = trimmed.toLowerCase();
  if (lists.some((list) => list.id !== id && list.name.toLowerCase() === key)) return nameTaken;
  return '';
}

// The name itself when no list has it, else the first free "name (n)" cut to 40 code points.
export function uniqueListName(name: string, lists: readonly SetupList[]): string {
  const taken = new Set(lists.map((list) => list.name.toLowerCase()));
  if (!taken.has(name.toLowerCase())) return name;
  const points = codePoints(name);
  for (let n = 2; ; n++) {
    const suffix = ` (${n})`;
    const candidate = points.slice(0, maxName - suffix.length).join('') + suffix;
    if (!taken.has(candidate.toLowerCase())) return candidate;
  }
}

export interface ParsedList {
  name: string;
  repos: string[];
  duplicates: number;
}

// Reads an exported setup-list file's text; the first rule it breaks is the error.
export function parseSetupList(text: string): Checked<ParsedList> {
  let data: unknown;
  try {
    data = JSON.parse(text);
  } catch {
    return { ok: false, error: notJson };
  }
  if (typeof data !== 'object' || data === null || Array.isArray(data)) return { ok: false, error: badFormat };
  const file = data as Record<string, unknown>;
  if (
    file.format !== 'tavelo-setup' ||
    file.version !== 1 ||
    Object.keys(file).length !== 4 ||
    typeof file.name !== 'string' ||
    !Array.isArray(file.repos)
  ) {
    return { ok: false, error: badFormat };
  }
  const nameError = checkListName(file.name, []);
  if (nameError) return { ok: false, error: nameError };
  const entries: unknown[] = file.repos;
  if (entries.length > maxEntries) return { ok: false, error: tooMany };
  if (!entries.every((repo) => typeof repo === 'string' && entry.test(repo))) return { ok: false, error: badEntry };
  const seen = new Set<string>();
  const repos: string[] = [];
  for (const repo of entries as string[]) {
    const key = repo.toLowerCase();
    if (seen.has(key)) continue;
    seen.add(key);
    repos.push(repo);
  }
  return { ok: true, value: { name: file.name.trim(), repos, duplicates: entries.length - repos.length } };
}

// Checks the size before reading anything, decodes strict UTF-8 (a leading byte-order mark is
// dropped) and parses the text.
export async function readSetupListFile(file: Blob): Promise<Checked<ParsedList>> {
  if (file.size > maxFileBytes) return { ok: false, error: tooLarge };
  let text: string;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(await file.arrayBuffer());
  } catch {
    return { ok: false, error: notUtf8 };
  }
  return parseSetupList(text);
}

export interface CoverageRow {
  repo: string;
  listed: boolean;
  here: boolean;
  other: boolean;
}

export interface Coverage {
  rows: CoverageRow[];
  here: number;
  other: number;
  unlisted: number;
}

export const otherPlatform = (platform: string) => (platform === 'windows' ? 'macos' : 'windows');

// Which platforms the catalog offers each repository of a list on, looked up ignoring letter case.
export function platformCoverage(
  repos: readonly string[],
  platforms: Readonly<Record<string, readonly string[]>>,
  platform: string,
): Coverage {
  const lookup = new Map<string, readonly string[]>();
  for (const [repo, words] of Object.entries(platforms)) {
    const key = repo.toLowerCase();
    if (!lookup.has(key)) lookup.set(key, words);
  }
  const other = otherPlatform(platform);
  const rows = repos.map((repo) => {
    const words = lookup.get(repo.toLowerCase());
    return { repo, listed: words != null, here: words?.includes(platform) ?? false, other: words?.includes(other) ?? false };
  });
  return {
    rows,
    here: rows.filter((row) => row.here).length,
    other: rows.filter((row) => row.other).length,
    unlisted: rows.filter((row) => !row.listed).length,
  };
}
