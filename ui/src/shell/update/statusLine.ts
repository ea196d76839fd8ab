import { formatSize } from '../../shared/format';
import type { UpdateOperation, UpdateStatus } from './types';

export const sourceName = (source: string) => (source === 'github' ? 'GitHub' : '魔搭社区');

// The update card's status line: the running version and what the last check found.
export function updateStatusLine(
  state: { operation: UpdateOperation; check?: UpdateStatus; error: string },
  running: string,
): string {
  return `当前版本 ${running} · ${stateText(state, running)}`;
}

function stateText({ operation, check, error }: { operation: UpdateOperation; check?: UpdateStatus; error: string }, running: string) {
  if (operation === 'check') return '正在检查更新…';
  if (!check) return error || '从 GitHub 检查 Mac 版本';
  const { release, source } = check;
  if (check.available) {
    const kind = release.target === 'macos-arm64' ? 'Apple Silicon DMG' : 'Intel DMG';
    return `可更新至 ${release.version} · ${kind} · ${formatSize(release.size)} · ${sourceName(source)}`;
  }
  return `${release.version === running ? '已是最新版本' : '当前版本高于公开版本'} · ${sourceName(source)}`;
}

// The alert under the line when a later check failed after an earlier one succeeded.
export function updateAlert({ check, error }: { check?: UpdateStatus; error: string }): string {
  return check && error ? `${error}，以下为上次检查结果。` : '';
}
