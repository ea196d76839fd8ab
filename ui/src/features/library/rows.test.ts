import { describe, expect, it } from 'vitest';
import type { ActionRecord } from '../../shell/software/types';
import { historyMeta, historyOutcome, historyRows, libraryRow, metaLine, rowState, selectable } from './rows';

const item = (version?: string) => ({ fullName: 'iina/iina', title: 'IINA', version });
const managed = new Set(['iina/iina']);
const none = new Set<string>();

describe('library rows', () => {
  it.each([
    ['older, in updates', '1.3.5', '1.4.0', true, true, '可更新', 'Homebrew Cask · 1.3.5 → 1.4.0', true],
    ['older, ignored', '1.3.5', '1.4.0', false, true, '已忽略', 'Homebrew Cask · 1.3.5 → 1.4.0', false],
    ['equal', 'v1.4', '1.4.0', false, true, '与目录一致', 'Homebrew Cask · v1.4', false],
    ['newer', '1.5', '1.4.0', false, true, '本机较新', 'Homebrew Cask · 1.5 · 目录 1.4.0', false],
    ['a pre-release', '1.5-beta', '1.4.0', false, true, '待核对', 'Homebrew Cask · 1.5-beta · 目录 1.4.0', false],
    ['an empty local version', '', '1.4.0', false, true, '待核对', 'Homebrew Cask · 版本未知 · 目录 1.4.0', false],
    ['no catalog version', '1.0', undefined, false, true, '待核对', 'Homebrew Cask · 1.0', false],
    ['outside Homebrew', '1.3.5', '1.4.0', true, false, '可更新', '手动管理 · 1.3.5 → 1.4.0', false],
  ])('%s', (_, local, version, update, isManaged, state, meta, canSelect) => {
    const row = libraryRow(item(version), { 'iina/iina': local }, new Set(update ? ['iina/iina'] : []));
    const owners = isManaged ? managed : none;
    expect(rowState(row)).toBe(state);
    expect(metaLine(row, owners)).toBe(meta);
    expect(selectable(row, owners, none)).toBe(canSelect);
  });

  it('gives no checkbox to a row with a running download', () => {
    const row = libraryRow(item('1.4.0'), { 'iina/iina': '1.3.5' }, new Set(['iina/iina']));
    expect(selectable(row, managed, new Set(['iina/iina']))).toBe(false);
  });
});

const record = (fields: Partial<ActionRecord>): ActionRecord => ({
  id: 1,
  repo: 'iina/iina',
  operation: 'upgrade',
  version: '',
  error: '',
  created: Date.UTC(2026, 11, 30, 8, 5) / 1000,
  ...fields,
});

describe('history rows', () => {
  it.each([
    ['install', '', '安装命令完成', false],
    ['upgrade', '', '更新命令完成', false],
    ['uninstall', '', '已打开卸载入口', false],
    ['install', '未找到 Homebrew', '安装失败', true],
    ['upgrade', '无法启动 Homebrew', '更新失败', true],
    ['uninstall', '未找到应用，请重新检查', '卸载入口失败', true],
  ] as const)('%s with error %j reads %s', (operation, error, text, failed) => {
    expect(historyOutcome(record({ operation, error }))).toEqual({ text, failed });
  });

  it('writes the local date, where it ran and the original version', () => {
    const at = new Date(Date.UTC(2026, 11, 30, 8, 5));
    const date = `${at.getFullYear()}/${at.getMonth() + 1}/${at.getDate()} ${String(at.getHours()).padStart(2, '0')}:${String(at.getMinutes()).padStart(2, '0')}`;
    expect(historyMeta(record({ version: '1.3.5' }))).toBe(`${date} · Homebrew Cask · 原版本 1.3.5`);
    expect(historyMeta(record({ operation: 'uninstall' }))).toBe(`${date} · 访达`);
  });

  it('filters by repository name or catalog title, ignoring letter case', () => {
    const records = [record({ id: 1 }), record({ id: 2, repo: 'gone/Away' }), record({ id: 3, repo: 'rxhanson/Rectangle' })];
    const index = new Map([['iina/iina', { fullName: 'iina/iina', title: 'IINA 播放器' }]]);
    const ids = (key: string) => historyRows(records, key, index).map((found) => found.id);
    expect(ids('')).toEqual([1, 2, 3]);
    expect(ids('away')).toEqual([2]);
    expect(ids('播放器')).toEqual([1]);
    expect(ids('rect')).toEqual([3]);
    expect(ids('zzz')).toEqual([]);
  });
});
