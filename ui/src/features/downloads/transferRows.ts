import { mirrorHost } from '../../data/about';
import { isBusyTransfer } from '../../shared/transfers';
import type { Transfer } from '../../shell/types';

export const updateRepository = '@tavelo';

const statusLabels: Record<Transfer['status'], string> = {
  queued: '等待中',
  downloading: '正在下载',
  paused: '已暂停',
  complete: '已完成',
  cancelled: '已取消',
  failed: '下载失败',
};

export const transferStatusText = (status: Transfer['status']) => statusLabels[status];

// Only pinned transfers (a release file of a catalog or public repository) pause, resume and
// change source.
export const isPinned = (record: Transfer) => record.attempt > 0 && record.repo !== updateRepository;

export const showsProgress = (record: Transfer) =>
  isBusyTransfer(record) || record.status === 'paused' || (record.status === 'failed' && record.done > 0 && isPinned(record));

export const percentOf = (record: Pick<Transfer, 'done' | 'size'>) => (record.size ? Math.floor((100 * record.done) / record.size) : 0);

const publishedDigest = /^(?:sha256:[0-9a-f]{64}|sha512:[0-9a-f]{128})$/i;

// The other source a transfer may switch to. No mirror is offered while the program knows none.
export function switchSource(record: Transfer, mirror = mirrorHost): 'github' | 'mirror' | null {
  if (!record.tag || record.repo === updateRepository || !publishedDigest.test(record.expected ?? '')) return null;
  if (record.mirror) return 'github';
  return mirror ? 'mirror' : null;
}

export type RowAction =
  | { kind: 'pause' }
  | { kind: 'resume'; label: '继续' | '重新下载' | '重试' }
  | { kind: 'switch'; source: 'github' | 'mirror' }
  | { kind: 'cancel' }
  | { kind: 'reveal' }
  | { kind: 'showUpdate' }
  | { kind: 'choose' }
  | { kind: 'remove'; keepsFile: boolean };

// The actions a row offers, in order.
export function rowActions(record: Transfer, listed: boolean, mirror = mirrorHost): RowAction[] {
  const busy = isBusyTransfer(record);
  const paused = record.status === 'paused';
  const pinned = isPinned(record);
  const found: RowAction[] = [];
  if (busy && pinned) found.push({ kind: 'pause' });
  if (!busy && record.status !== 'complete' && pinned) {
    found.push({ kind: 'resume', label: paused ? (record.expected ? '继续' : '重新下载') : '重试' });
    const source = switchSource(record, mirror);
    if (source) found.push({ kind: 'switch', source });
  }
  if (busy || paused) found.push({ kind: 'cancel' });
  else if (record.status === 'complete') found.push({ kind: 'reveal' });
  else if (record.repo === updateRepository) found.push({ kind: 'showUpdate' });
  else if (!pinned && listed) found.push({ kind: 'choose' });
  if (!busy && !paused) found.push({ kind: 'remove', keepsFile: !showsProgress(record) });
  return found;
}

// A speed sample of a downloading row.
export interface Sample {
  done: number;
  attempt: number;
  mirror: boolean;
  at: number;
  rate: number;
}

const stale = 5000;

export function sampleRate(previous: Sample | null, record: Transfer, now: number): Sample | null {
  if (record.status !== 'downloading') return null;
  const fresh: Sample = { done: record.done, attempt: record.attempt, mirror: record.mirror, at: now, rate: 0 };
  if (
    !previous ||
    previous.attempt !== record.attempt ||
    previous.mirror !== record.mirror ||
    previous.done > record.done ||
    now - previous.at > stale
  ) {
    return fresh;
  }
  const elapsed = now - previous.at;
  if (elapsed < 150 || previous.done === record.done) return previous;
  const instant = ((record.done - previous.done) * 1000) / elapsed;
  fresh.rate = previous.rate ? previous.rate * 0.75 + instant * 0.25 : instant;
  return fresh;
}

export function remainingText(left: number, sample: Sample | null, now: number): string {
  if (!sample || !sample.rate || left <= 0 || now - sample.at > stale) return '';
  const seconds = Math.ceil(left / sample.rate);
  if (seconds < 60) return `剩余 ${seconds} 秒`;
  if (seconds < 3600) return `剩余 ${Math.floor(seconds / 60)} 分 ${seconds % 60} 秒`;
  return `剩余 ${Math.floor(seconds / 3600)} 小时 ${Math.floor(seconds / 60) % 60} 分`;
}
