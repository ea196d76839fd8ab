import { describe, expect, it } from 'vitest';
import { checkListName, parseSetupList, platformCoverage, readSetupListFile, uniqueListName, type SetupList } from './setupLists';

const lists = (...names: string[]): SetupList[] => names.map((name, at) => ({ id: at + 1, name, repos: [] }));
const rule = '请输入 1 至 40 个字符的有效清单名称';
const taken = '已有同名清单，请换个名称';

describe('checkListName', () => {
  it.each([
    ['办公电脑', ''],
    ['  办公电脑  ', ''],
    ['', rule],
    ['   ', rule],
    ['a'.repeat(40), ''],
    ['a'.repeat(41), rule],
    ['😀'.repeat(40), ''],
    ['😀'.repeat(41), rule],
    ['a\u202Eb', rule],
    ['a\u200Eb', rule],
    ['a\u0007b', rule],
    ['a\u0085b', rule],
    ['a\uD800b', rule],
    ['a\u200Db', ''],
  ])('%j gives %j', (name, error) => {
    expect(checkListName(name, [])).toBe(error);
  });

  it('refuses another list of the same name in any letter case, but not the list itself', () => {
    const existing = lists('Work', '家用');
    expect(checkListName('work', existing)).toBe(taken);
    expect(checkListName(' WORK ', existing, 2)).toBe(taken);
    expect(checkListName('work', existing, 1)).toBe('');
    expect(checkListName('Home', existing)).toBe('');
  });
});

describe('uniqueListName', () => {
  const forty = '名'.repeat(39) + '😀';
  const suffixed = (name: string, from: number, to: number) =>
    Array.from({ length: to - from + 1 }, (_, at) => {
      const suffix = ` (${from + at})`;
      return [...name].slice(0, 40 - suffix.length).join('') + suffix;
    });

  it.each([
    ['a free name stays', 'Work', lists('Home'), 'Work'],
    ['"work" taken gives "Work (2)"', 'Work', lists('work'), 'Work (2)'],
    ['the next free number', '办公电脑', lists('办公电脑', '办公电脑 (2)'), '办公电脑 (3)'],
    ['a 40-point name keeps 36 before " (2)"', forty, lists(forty), '名'.repeat(36) + ' (2)'],
    ['with " (2)"…" (9)" taken it keeps 35 before " (10)"', forty, lists(forty, ...suffixed(forty, 2, 9)), '名'.repeat(35) + ' (10)'],
  ])('%s', (_, name, existing, expected) => {
    expect(uniqueListName(name, existing)).toBe(expected);
  });

  it('never cuts an astral character in half', () => {
    const astral = '😀'.repeat(40);
    const proposed = uniqueListName(astral, lists(astral));
    expect(proposed).toBe('😀'.repeat(36) + ' (2)');
    expect(checkListName(proposed, [])).toBe('');
  });
});

const file = (fields: Record<string, unknown>) => JSON.stringify({ format: 'tavelo-setup', version: 1, name: '办公电脑', repos: [], ...fields });
const format = '清单格式或版本不受支持';
const identifier = '清单中有无效的项目标识';

describe('parseSetupList', () => {
  it.each([
    ['not JSON', '{"format":', '文件不是有效的 JSON，请选择 Tavelo 导出的清单'],
    ['an empty text', '', '文件不是有效的 JSON，请选择 Tavelo 导出的清单'],
    ['a top-level array', '[]', format],
    ['a top-level text', '"x"', format],
    ['null', 'null', format],
    ['"Tavelo-Setup"', file({ format: 'Tavelo-Setup' }), format],
    ['version "1"', file({ version: '1' }), format],
    ['version 2', file({ version: 2 }), format],
    ['a fifth key', file({ extra: true }), format],
    ['three keys', JSON.stringify({ format: 'tavelo-setup', version: 1, name: 'x' }), format],
    ['a name that is no text', file({ name: 5 }), format],
    ['repos that are no array', file({ repos: 'a/b' }), format],
    ['U+202E in the name', file({ name: 'a\u202Eb' }), rule],
    ['a blank name', file({ name: ' ' }), rule],
    ['a bad name before a bad entry', file({ name: '', repos: ['a b/c'] }), rule],
    ['5001 entries that merge below 5000', file({ repos: Array.from({ length: 5001 }, (_, at) => `o/r${at % 10}`) }), '每份清单最多支持 5000 项'],
    ['an entry that is a number', file({ repos: [5] }), identifier],
    ['three parts', file({ repos: ['a/b/c'] }), identifier],
    ['a space', file({ repos: ['a b/c'] }), identifier],
    ['a leading "."', file({ repos: ['o/.hidden'] }), identifier],
    ['an empty owner', file({ repos: ['/r'] }), identifier],
    ['a part of 121 characters', file({ repos: [`o/${'r'.repeat(121)}`] }), identifier],
    ['one bad entry among good ones', file({ repos: ['a/b', 'c/d', 'é/x'] }), identifier],
  ])('refuses %s', (_, text, error) => {
    expect(parseSetupList(text)).toEqual({ ok: false, error });
  });

  it('keeps the first spelling and place of entries equal ignoring letter case', () => {
    const text = file({ name: ' 办公电脑 ', repos: ['Owner/App', 'x/y', 'owner/app', 'X/Y', 'a.b/c_d-e'] });
    expect(parseSetupList(text)).toEqual({ ok: true, value: { name: '办公电脑', repos: ['Owner/App', 'x/y', 'a.b/c_d-e'], duplicates: 2 } });
  });

  it('accepts keys in any order, 5000 entries and 120-character parts', () => {
    const repos = Array.from({ length: 4999 }, (_, at) => `owner/repo${at}`).concat(`${'o'.repeat(120)}/${'r'.repeat(120)}`);
    const text = JSON.stringify({ repos, name: '全部', version: 1, format: 'tavelo-setup' });
    const parsed = parseSetupList(text);
    expect(parsed.ok && parsed.value.repos.length).toBe(5000);
  });
});

describe('readSetupListFile', () => {
  const encoded = (text: string) => new TextEncoder().encode(text);
  const blob = (...parts: BlobPart[]) => new Blob(parts, { type: 'application/json' });

  it('reads UTF-8 with and without a byte-order mark', async () => {
    const text = file({ repos: ['a/b'] });
    const expected = { ok: true, value: { name: '办公电脑', repos: ['a/b'], duplicates: 0 } };
    await expect(readSetupListFile(blob(encoded(text)))).resolves.toEqual(expected);
    await expect(readSetupListFile(blob(new Uint8Array([0xef, 0xbb, 0xbf]), encoded(text)))).resolves.toEqual(expected);
  });

  it.each([
    ['an overlong sequence', [0xc0, 0xaf]],
    ['a lone continuation byte', [0x80]],
    ['Latin-1 text', [0x22, 0xe9, 0x22]],
    ['an encoded surrogate', [0xed, 0xa0, 0x80]],
    ['a cut sequence at the end', [0xe5, 0x8a]],
  ])('refuses %s', async (_, bytes) => {
    const content = blob(encoded('{"name":"'), new Uint8Array(bytes), encoded('"}'));
    await expect(readSetupListFile(content)).resolves.toEqual({ ok: false, error: '无法读取文件，请选择 UTF-8 编码的 JSON 清单' });
  });

  it('reads a file of exactly 2 MB and refuses one byte more without reading it', async () => {
    const text = file({ repos: ['a/b'] });
    const exact = blob(encoded(text), encoded(' '.repeat(2097152 - encoded(text).length)));
    expect(exact.size).toBe(2097152);
    await expect(readSetupListFile(exact)).resolves.toMatchObject({ ok: true });

    let read = false;
    const oversized = { size: 2097153, arrayBuffer: () => ((read = true), Promise.resolve(new ArrayBuffer(0))) } as Blob;
    await expect(readSetupListFile(oversized)).resolves.toEqual({ ok: false, error: '请选择不超过 2 MB 的清单文件' });
    expect(read).toBe(false);
  });

  it('reports a file that cannot be read with the encoding sentence', async () => {
    const broken = { size: 10, arrayBuffer: () => Promise.reject(new DOMException('gone', 'NotReadableError')) } as Blob;
    await expect(readSetupListFile(broken)).resolves.toEqual({ ok: false, error: '无法读取文件，请选择 UTF-8 编码的 JSON 清单' });
  });
});

describe('platformCoverage', () => {
  const platforms = { 'IINA/iina': ['macos'], 'rustdesk/rustdesk': ['windows', 'macos'], 'win/only': ['windows'] };

  it('looks repositories up ignoring letter case and counts each side', () => {
    const coverage = platformCoverage(['iina/IINA', 'RustDesk/RustDesk', 'win/only', 'gone/away'], platforms, 'macos');
    expect(coverage.rows).toEqual([
      { repo: 'iina/IINA', listed: true, here: true, other: false },
      { repo: 'RustDesk/RustDesk', listed: true, here: true, other: true },
      { repo: 'win/only', listed: true, here: false, other: true },
      { repo: 'gone/away', listed: false, here: false, other: false },
    ]);
    expect([coverage.here, coverage.other, coverage.unlisted]).toEqual([2, 2, 1]);
  });

  it('takes macOS as the other platform for Windows', () => {
    const coverage = platformCoverage(['win/only', 'IINA/iina'], platforms, 'windows');
    expect([coverage.here, coverage.other, coverage.unlisted]).toEqual([1, 1, 0]);
  });
});
