import { useUpdate } from '../../shell/update/useUpdate';
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { useEffect, useState } from 'react';
import { beforeEach, describe, expect, it } from 'vitest';
import { mergeTransfer } from '../../shared/transfers';
import { invokeCommand } from '../../shell/commands';
import { useFakeBridge } from '../../shell/useFakeBridge';
import { shellActions, transferRecord } from '../../shell/testData';
import type { Transfer } from '../../shell/types';
import { DownloadsView } from './DownloadsView';

const host = useFakeBridge();
let toasts: string[];
beforeEach(() => {
  toasts = [];
});

const actions = shellActions();
const ok = (value: unknown) => ({ ok: true as const, json: JSON.stringify(value) });

// The view on a list that merges as the shell's does.
function Harness({ start, checked = false }: { start: Transfer[]; checked?: boolean }) {
  const [list, setList] = useState(start);
  const receive = (record: Transfer) => setList((held) => mergeTransfer(held, record));
  const update = useUpdate({ invoke: invokeCommand, transfers: list, installing: () => '', receive, notice: () => {} }, 'macos');
  const { refresh } = update;
  useEffect(() => {
    if (checked) void refresh();
  }, [checked, refresh]);
  return (
    <DownloadsView
      receive={receive}
      update={update}
      removeTransfer={async (id) => {
        await invokeCommand('remove_transfer', { id });
        setList((held) => held.filter((record) => record.id !== id));
        toasts.push('已删除下载记录');
      }}
      showUpdate={() => {}}
      history={list}
      index={new Map()}
      actions={actions}
      notice={(text) => toasts.push(text)}
      browse={() => {}}
    />
  );
}
const rows = () => screen.queryAllByRole('listitem').map((row) => row.getAttribute('aria-label'));

describe('DownloadsView', () => {
  it('shows the empty state', () => {
    render(<Harness start={[]} />);
    expect(screen.getByText('暂时没有下载任务')).toBeDefined();
    expect(screen.getByRole('button', { name: /浏览应用/ })).toBeDefined();
  });

  it('merges the answer of a resume and keeps the row on a failure', async () => {
    const failed = transferRecord({ id: 3, repo: 'o/a', status: 'failed', done: 4, message: '连接中断' });
    render(<Harness start={[failed]} />);
    expect(screen.getByText('连接中断')).toBeDefined();
    host().expect('resume_download', { ok: false, error: '此任务无法继续，请重新选择文件' });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '重试' })));
    expect(toasts).toEqual(['此任务无法继续，请重新选择文件']);
    expect(screen.getByText('下载失败')).toBeDefined();
    expect(host().calls.at(-1)?.args).toEqual({ id: 3 });

    host().expect('resume_download', ok({ ...failed, status: 'queued', attempt: 2, message: '' }));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '重试' })));
    expect(screen.getByText('等待中')).toBeDefined();
    expect(screen.getByRole('button', { name: '取消' })).toBeDefined();
  });

  it('clears the finished records one after another and stops at the first failure', async () => {
    const done = (id: number) => transferRecord({ id, repo: `o/r${id}`, status: 'complete', done: 10, digest: 'ab' });
    render(<Harness start={[done(3), done(2), done(1), transferRecord({ id: 4, repo: '@tavelo', status: 'complete', attempt: 0 })]} />);
    fireEvent.click(screen.getByRole('button', { name: '清理已完成记录' }));
    host().expect('remove_transfer', ok(null));
    host().expect('remove_transfer', { ok: false, error: '记录不存在或下载尚未结束' });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '确认清理 3 条' })));
    expect(host().calls.map((call) => call.args.id)).toEqual([3, 2]);
    expect(toasts).toEqual(['已删除下载记录', '记录不存在或下载尚未结束']);
    expect(rows()).toEqual(['o/r2', 'o/r1', 'Tavelo']);
  });

  it('shows a complete row with its digests and reveals its file', async () => {
    const record = transferRecord({ id: 5, status: 'complete', done: 10, digest: 'cd'.repeat(32), expected: `sha512:${'e'.repeat(128)}` });
    render(<Harness start={[record]} />);
    const row = screen.getByRole('listitem', { name: 'a/b' });
    expect(within(row).getByText(`发布方 SHA-512 · ${'e'.repeat(128)}`)).toBeDefined();
    expect(within(row).getByText(`本地 SHA-256 · ${'cd'.repeat(32)}`)).toBeDefined();
    host().expect('reveal', ok(null));
    await act(async () => fireEvent.click(within(row).getByRole('button', { name: '显示文件' })));
    expect(host().calls[0]).toEqual({ name: 'reveal', args: { id: 5 } });
  });

  it('leaves a row as it is when pause is pressed until the event arrives', async () => {
    render(<Harness start={[transferRecord({ status: 'downloading', done: 5, expected: null })]} />);
    expect(screen.getByText('GitHub 直连 · 无发布校验值，暂停后需重新下载')).toBeDefined();
    host().expect('pause', ok(null));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '暂停' })));
    expect(screen.getByText('正在下载')).toBeDefined();
    expect(screen.getByRole('progressbar', { name: 'b.dmg 下载进度' })).toBeDefined();
    expect(screen.getByText('50%')).toBeDefined();
  });

  it('offers the install button of the settings card on the verified package of the update', async () => {
    const release = { version: '0.7.0', target: 'macos-x64', file: 'Tavelo-0.7.0-macos-x64.dmg', size: 10, sha256: 'ab'.repeat(32), publishedAt: '', notes: '' };
    const ready = transferRecord({ id: 8, repo: '@tavelo', name: release.file, size: 10, done: 10, status: 'complete', digest: release.sha256, tag: '', attempt: 0 });
    host().expect('check_update', ok({ source: 'github', available: true, release }));
    render(<Harness start={[ready]} checked />);
    await act(async () => {});
    host().expect('install_update', ok(null));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '打开 DMG 并退出' })));
    expect(host().calls.at(-1)).toEqual({ name: 'install_update', args: { id: 8 } });
    expect((screen.getByRole('button', { name: '正在打开…' }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: `删除记录 ${release.file}` }) as HTMLButtonElement).disabled).toBe(true);
  });
});
