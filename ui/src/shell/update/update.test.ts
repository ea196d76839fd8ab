import { describe, expect, it } from 'vitest';
import type { Transfer } from '../types';
import { findUpdateTransfer } from './findUpdateTransfer';
import { updateAlert, updateStatusLine } from './statusLine';
import type { UpdateRelease, UpdateStatus } from './types';

const release: UpdateRelease = {
  version: '0.7.0',
  target: 'macos-arm64',
  file: 'Tavelo-0.7.0-macos-arm64.dmg',
  size: 3145728,
  sha256: 'ab'.repeat(32),
  publishedAt: '2026-12-01T00:00:00Z',
  notes: '修复若干问题',
};

let nextId = 1;
const transfer = (fields: Partial<Transfer>): Transfer => ({
  id: nextId++,
  repo: '@tavelo',
  name: release.file,
  size: release.size,
  done: release.size,
  status: 'complete',
  message: 'SHA-256 校验通过',
  created: 1,
  digest: release.sha256,
  tag: '',
  expected: null,
  mirror: false,
  attempt: 0,
  ...fields,
});

describe('findUpdateTransfer', () => {
  it.each([
    ['the exact complete package', {}, true],
    ['a free name " (999)"', { name: 'Tavelo-0.7.0-macos-arm64 (999).dmg' }, true],
    ['a free name " (1)"', { name: 'Tavelo-0.7.0-macos-arm64 (1).dmg' }, true],
    ['" (0)"', { name: 'Tavelo-0.7.0-macos-arm64 (0).dmg' }, false],
    ['" (007)"', { name: 'Tavelo-0.7.0-macos-arm64 (007).dmg' }, false],
    ['" (1000)"', { name: 'Tavelo-0.7.0-macos-arm64 (1000).dmg' }, false],
    ['" ( 3)"', { name: 'Tavelo-0.7.0-macos-arm64 ( 3).dmg' }, false],
    ['a complete one whose done differs from its size', { done: release.size - 1 }, false],
    ['a complete one with another digest', { digest: 'cd'.repeat(32) }, false],
    ['another size', { size: release.size + 1, done: release.size + 1 }, false],
    ['another repository', { repo: 'iina/iina' }, false],
    ['a failed one with the exact name', { status: 'failed', done: 5, digest: '' }, true],
    ['a downloading one with the exact name', { status: 'downloading', done: 0, digest: '' }, true],
    ['a failed one under a free name', { status: 'failed', name: 'Tavelo-0.7.0-macos-arm64 (1).dmg', digest: '' }, false],
  ] as [string, Partial<Transfer>, boolean][])('%s', (_, fields, found) => {
    const record = transfer(fields);
    expect(findUpdateTransfer([record], release)).toBe(found ? record : undefined);
  });

  it('takes the first match in list order', () => {
    const newer = transfer({ status: 'cancelled', done: 0, digest: '' });
    const older = transfer({});
    expect(findUpdateTransfer([transfer({ repo: 'a/b' }), newer, older], release)).toBe(newer);
  });

  it('finds nothing without a release or for a package of another kind', () => {
    expect(findUpdateTransfer([transfer({})], undefined)).toBeUndefined();
    const universal = { ...release, file: 'Tavelo-0.7.0-macos-universal.dmg' };
    expect(findUpdateTransfer([transfer({ name: universal.file })], universal)).toBeUndefined();
    const intel = { ...release, target: 'macos-x64', file: 'Tavelo-0.7.0-macos-x64.dmg' };
    expect(findUpdateTransfer([transfer({ name: intel.file })], intel)?.name).toBe(intel.file);
  });
});

describe('update status line', () => {
  const check = (fields: Partial<UpdateRelease>, available: boolean, source = 'github'): UpdateStatus => ({
    source,
    available,
    release: { ...release, ...fields },
  });

  it.each([
    ['unchecked', { operation: null, error: '' }, '从 GitHub 检查 Mac 版本', ''],
    ['checking', { operation: 'check', error: '', check: check({}, true) }, '正在检查更新…', ''],
    ['failed first', { operation: null, error: 'Command check_update not found' }, 'Command check_update not found', ''],
    ['current', { operation: null, error: '', check: check({ version: '0.6.0' }, false) }, '已是最新版本 · GitHub', ''],
    ['higher', { operation: null, error: '', check: check({ version: '0.5.9' }, false) }, '当前版本高于公开版本 · GitHub', ''],
    ['available', { operation: null, error: '', check: check({}, true) }, '可更新至 0.7.0 · Apple Silicon DMG · 3 MB · GitHub', ''],
    [
      'available for Intel from the mirror',
      { operation: 'download', error: '', check: check({ target: 'macos-x64', size: 1536 }, true, 'modelscope') },
      '可更新至 0.7.0 · Intel DMG · 1.5 KB · 魔搭社区',
      '',
    ],
    [
      'failed after a result',
      { operation: null, error: '无法读取 GitHub 正式版', check: check({ version: '0.6.0' }, false) },
      '已是最新版本 · GitHub',
      '无法读取 GitHub 正式版，以下为上次检查结果。',
    ],
  ] as const)('%s', (_, state, text, alert) => {
    expect(updateStatusLine(state, '0.6.0')).toBe(`当前版本 0.6.0 · ${text}`);
    expect(updateAlert(state)).toBe(alert);
  });
});
