import { compareVersions, type Comparison } from '../../shell/software/versions';
import type { ActionRecord, SoftwareItem } from '../../shell/software/types';

// One installed application as the library lists it.
export interface LibraryRow<T extends SoftwareItem = SoftwareItem> {
  item: T;
  local: string;
  comparison: Comparison;
  update: boolean;
  ignored: boolean;
}

export function libraryRow<T extends SoftwareItem>(
  item: T,
  versions: Readonly<Record<string, string>>,
  updates: ReadonlySet<string>,
): LibraryRow<T> {
  const local = Object.hasOwn(versions, item.fullName) ? versions[item.fullName] : '';
  const comparison = item.version == null ? null : compareVersions(local, item.version);
  const update = updates.has(item.fullName);
  return { item, local, comparison, update, ignored: !update && comparison === -1 };
}

export function rowState(row: LibraryRow): string {
  if (row.ignored) return '已忽略';
  if (row.comparison === null) return '待核对';
  if (row.comparison === 0) return '与目录一致';
  if (row.comparison === 1) return '本机较新';
  return '可更新';
}

// "Homebrew Cask · 1.3.5 → 1.4.0": who manages it, the local version and the catalog's where they differ.
export function metaLine(row: LibraryRow, managed: ReadonlySet<string>): string {
  const manager = managed.has(row.item.fullName) ? 'Homebrew Cask' : '手动管理';
  const catalog = row.item.version;
  let versions = row.local || '版本未知';
  if (row.comparison !== 0 && catalog) versions += row.comparison === -1 ? ` → ${catalog}` : ` · 目录 ${catalog}`;
  return `${manager} · ${versions}`;
}

// Only Homebrew-managed updates without a running download may be ticked for a batch upgrade.
export function selectable(row: LibraryRow, managed: ReadonlySet<string>, busy: ReadonlySet<string>): boolean {
  return row.update && managed.has(row.item.fullName) && !busy.has(row.item.fullName);
}

const words = { install: '安装', upgrade: '更新', uninstall: '卸载入口' } as const;

// The outcome of one recorded software action, and whether it failed.
export function historyOutcome(record: ActionRecord): { text: string; failed: boolean } {
  const word = words[record.operation];
  if (record.error) return { text: `${word}失败`, failed: true };
  return { text: record.operation === 'uninstall' ? '已打开卸载入口' : `${word}命令完成`, failed: false };
}

const stamp = new Intl.DateTimeFormat('zh-CN', {
  year: 'numeric',
  month: 'numeric',
  day: 'numeric',
  hour: '2-digit',
  minute: '2-digit',
  hourCycle: 'h23',
});

export function historyMeta(record: ActionRecord): string {
  const where = record.operation === 'uninstall' ? '访达' : 'Homebrew Cask';
  const version = record.version ? ` · 原版本 ${record.version}` : '';
  return `${stamp.format(new Date(record.created * 1000))} · ${where}${version}`;
}

// The records whose repository or catalog title holds the query key, ignoring letter case.
export function historyRows(
  records: readonly ActionRecord[],
  key: string,
  index: ReadonlyMap<string, SoftwareItem>,
): ActionRecord[] {
  if (!key) return [...records];
  return records.filter(
    (record) =>
      record.repo.toLowerCase().includes(key) || (index.get(record.repo)?.title.toLowerCase().includes(key) ?? false),
  );
}
