import { describe, expect, it } from 'vitest';
import { transferRecord } from '../../shell/testData';
import { remainingText, rowActions, sampleRate, switchSource, type Sample } from './transferRows';

const sha256 = `sha256:${'a'.repeat(64)}`;
const kinds = (actions: ReturnType<typeof rowActions>) =>
  actions.map((action) => (action.kind === 'resume' ? action.label : action.kind === 'switch' ? `switch:${action.source}` : action.kind));

describe('rowActions', () => {
  it.each([
    ['downloading pinned', { status: 'downloading' }, true, '', ['pause', 'cancel']],
    ['queued not pinned', { status: 'queued', attempt: 0 }, true, '', ['cancel']],
    ['paused with expected', { status: 'paused', expected: sha256 }, true, '', ['继续', 'cancel']],
    ['paused with expected and a mirror known', { status: 'paused', expected: sha256 }, true, 'mirror.example', ['继续', 'switch:mirror', 'cancel']],
    ['paused through the mirror', { status: 'paused', expected: sha256, mirror: true }, true, '', ['继续', 'switch:github', 'cancel']],
    ['paused without expected', { status: 'paused', expected: null }, true, 'mirror.example', ['重新下载', 'cancel']],
    ['failed pinned', { status: 'failed', done: 4 }, true, '', ['重试', 'remove']],
    ['cancelled pinned', { status: 'cancelled' }, false, '', ['重试', 'remove']],
    ['complete', { status: 'complete' }, true, '', ['reveal', 'remove']],
    ['failed unpinned, listed', { status: 'failed', attempt: 0 }, true, '', ['choose', 'remove']],
    ['failed unpinned, not listed', { status: 'failed', attempt: 0 }, false, '', ['remove']],
    ['self-update downloading', { status: 'downloading', repo: '@tavelo', attempt: 1 }, false, '', ['cancel']],
    ['self-update failed', { status: 'failed', repo: '@tavelo', attempt: 1, expected: sha256 }, false, 'm.example', ['showUpdate', 'remove']],
  ] as const)('%s', (_, changes, listed, mirror, expected) => {
    expect(kinds(rowActions(transferRecord(changes), listed, mirror))).toEqual(expected);
  });

  it('keeps the file when no progress shows and says so', () => {
    expect(rowActions(transferRecord({ status: 'failed', done: 0 }), true)).toContainEqual({ kind: 'remove', keepsFile: true });
    expect(rowActions(transferRecord({ status: 'failed', done: 3 }), true)).toContainEqual({ kind: 'remove', keepsFile: false });
  });

  it('offers a switch only for a pinned tag with a well-formed published digest', () => {
    expect(switchSource(transferRecord({ expected: `sha512:${'B'.repeat(128)}`, mirror: true }))).toBe('github');
    expect(switchSource(transferRecord({ expected: `sha256:${'a'.repeat(63)}`, mirror: true }))).toBeNull();
    expect(switchSource(transferRecord({ expected: sha256, tag: '', mirror: true }))).toBeNull();
    expect(switchSource(transferRecord({ expected: sha256 }), '')).toBeNull();
  });
});

describe('sampleRate and remainingText', () => {
  const downloading = (done: number, changes = {}) => transferRecord({ status: 'downloading', done, size: 10_000_000, ...changes });
  const sample = (changes: Partial<Sample>): Sample => ({ done: 0, attempt: 1, mirror: false, at: 0, rate: 0, ...changes });

  it.each([
    ['not downloading', null, transferRecord({ status: 'paused' }), 1000, null],
    ['first sample', null, downloading(10), 1000, sample({ done: 10, at: 1000 })],
    ['another attempt restarts', sample({ attempt: 2, rate: 5 }), downloading(10), 1000, sample({ done: 10, at: 1000 })],
    ['a mirror switch restarts', sample({ mirror: true, rate: 5 }), downloading(10), 1000, sample({ done: 10, at: 1000 })],
    ['fewer bytes restart', sample({ done: 50, rate: 5 }), downloading(10), 1000, sample({ done: 10, at: 1000 })],
    ['an old sample restarts', sample({ rate: 5 }), downloading(10), 5001, sample({ done: 10, at: 5001 })],
    ['under 150 ms keeps the sample', sample({ rate: 5 }), downloading(10), 149, sample({ rate: 5 })],
    ['no new bytes keep the sample', sample({ rate: 5 }), downloading(0), 1000, sample({ rate: 5 })],
    ['first rate is the instant rate', sample({}), downloading(1000), 500, sample({ done: 1000, at: 500, rate: 2000 })],
    ['later rates are averaged', sample({ rate: 1000 }), downloading(1000), 500, sample({ done: 1000, at: 500, rate: 1250 })],
  ])('%s', (_, previous, record, now, expected) => {
    expect(sampleRate(previous, record, now)).toEqual(expected);
  });

  it.each([
    [59_000, 1000, 0, '剩余 59 秒'],
    [60_000, 1000, 0, '剩余 1 分 0 秒'],
    [3_599_000, 1000, 0, '剩余 59 分 59 秒'],
    [3_600_000, 1000, 0, '剩余 1 小时 0 分'],
    [7_380_000, 1000, 0, '剩余 2 小时 3 分'],
    [1, 1000, 0, '剩余 1 秒'],
    [500, 1000, 0, '剩余 1 秒'],
    [0, 1000, 0, ''],
    [5000, 0, 0, ''],
    [5000, 1000, 5001, ''],
  ])('%i bytes at %i B/s, %i ms later', (left, rate, now, expected) => {
    expect(remainingText(left, sample({ rate }), now)).toBe(expected);
  });
  it('needs a sample', () => expect(remainingText(10, null, 0)).toBe(''));
});
