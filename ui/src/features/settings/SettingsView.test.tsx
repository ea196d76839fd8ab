import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useFakeBridge } from '../../shell/useFakeBridge';
import { startupPayload, transferRecord } from '../../shell/testData';
import type { Transfer } from '../../shell/types';
import type { UpdateStatus } from '../../shell/update/types';
import { useUpdate } from '../../shell/update/useUpdate';
import { invokeCommand } from '../../shell/commands';
import { SettingsView, type SettingsProps } from './SettingsView';

const host = useFakeBridge();

const ok = (value: unknown) => ({ ok: true as const, json: JSON.stringify(value) });
const release = {
  version: '0.7.0',
  target: 'macos-arm64',
  file: 'Tavelo-0.7.0-macos-arm64.dmg',
  size: 2097152,
  sha256: 'ab'.repeat(32),
  publishedAt: '2026-12-01T00:00:00Z',
  notes: '修复若干问题',
};
const available: UpdateStatus = { source: 'github', available: true, release };
const pack = (changes: Partial<Transfer>) =>
  transferRecord({ id: 9, repo: '@tavelo', name: release.file, size: release.size, done: release.size, status: 'complete', digest: release.sha256, tag: '', attempt: 0, ...changes });

const machine = startupPayload().machine;

function Harness({ transfers, installing, receive, notice, props }: { transfers: Transfer[]; installing: string; receive: (t: Transfer) => void; notice: (text: string) => void; props: Partial<SettingsProps> }) {
  const update = useUpdate({ invoke: invokeCommand, transfers, installing: () => installing, receive, notice }, 'macos');
  return (
    <SettingsView
      update={update}
      machine={machine}
      onDirectory={vi.fn()}
      theme="system"
      onTheme={vi.fn()}
      count={668}
      date="2026/12/01 08:00"
      sync={vi.fn()}
      syncing={false}
      notice={notice}
      {...props}
    />
  );
}

async function show(options: { check?: UpdateStatus | string; transfers?: Transfer[]; installing?: string; props?: Partial<SettingsProps> } = {}) {
  const notice = vi.fn();
  const receive = vi.fn();
  let transfers = options.transfers ?? [];
  const view = render(<Harness transfers={transfers} installing={options.installing ?? ''} receive={receive} notice={notice} props={options.props ?? {}} />);
  if (options.check) {
    host().expect('check_update', typeof options.check === 'string' ? { ok: false, error: options.check } : ok(options.check));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '检查更新' })));
  }
  const again = (next: Transfer[]) => {
    transfers = next;
    view.rerender(<Harness transfers={transfers} installing={options.installing ?? ''} receive={receive} notice={notice} props={options.props ?? {}} />);
  };
  return { notice, receive, again };
}

const status = () => screen.getByText(/^当前版本 /).textContent;
const button = (name: string | RegExp) => screen.getByRole('button', { name }) as HTMLButtonElement;

describe('UpdateCard', () => {
  it('starts unchecked and takes the failure path while the command is missing', async () => {
    await show();
    expect(status()).toBe('当前版本 0.6.0 · 从 GitHub 检查 Mac 版本');
    host().expect('check_update', { ok: false, error: 'Command check_update not found' });
    await act(async () => fireEvent.click(button('检查更新')));
    expect(status()).toBe('当前版本 0.6.0 · Command check_update not found');
    expect(screen.queryByRole('button', { name: '下载安装包' })).toBeNull();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('shows the checking line and ignores a second press', async () => {
    await show();
    let answer: (value: { ok: true; json: string }) => void = () => {};
    host().expect('check_update', () => new Promise((resolve) => (answer = resolve)));
    await act(async () => fireEvent.click(button('检查更新')));
    expect(status()).toBe('当前版本 0.6.0 · 正在检查更新…');
    expect(button('检查更新').disabled).toBe(true);
    fireEvent.click(button('检查更新'));
    await act(async () => answer(ok({ ...available, available: false, release: { ...release, version: '0.6.0' } })));
    expect(status()).toBe('当前版本 0.6.0 · 已是最新版本 · GitHub');
    expect(host().calls.map((call) => call.name)).toEqual(['check_update']);
  });

  it('keeps the last result under a later failure', async () => {
    await show({ check: { ...available, available: false, release: { ...release, version: '0.5.9' } } });
    expect(status()).toBe('当前版本 0.6.0 · 当前版本高于公开版本 · GitHub');
    host().expect('check_update', { ok: false, error: '无法读取 GitHub 正式版' });
    await act(async () => fireEvent.click(button('检查更新')));
    expect(screen.getByRole('alert').textContent).toBe('无法读取 GitHub 正式版，以下为上次检查结果。');
    expect(status()).toBe('当前版本 0.6.0 · 当前版本高于公开版本 · GitHub');
  });

  it('downloads the checked package and hands the record to the shell', async () => {
    const { receive } = await show({ check: available });
    expect(status()).toBe('当前版本 0.6.0 · 可更新至 0.7.0 · Apple Silicon DMG · 2 MB · GitHub');
    expect(screen.getByText('修复若干问题')).toBeTruthy();
    expect(screen.getByText('下载后会校验 DMG 的 SHA-256。')).toBeTruthy();
    const queued = pack({ status: 'queued', done: 0, digest: '' });
    host().expect('download_update', ok(queued));
    await act(async () => fireEvent.click(button('下载安装包')));
    expect(host().calls.at(-1)?.args).toEqual({ sha256: release.sha256 });
    expect(receive).toHaveBeenCalledWith(queued);
  });

  it('shows progress with "取消下载" while the package downloads', async () => {
    const { again, notice } = await show({ check: available });
    again([pack({ status: 'downloading', done: 1048576, digest: '', message: '' })]);
    const bar = screen.getByRole('progressbar', { name: 'Tavelo 更新下载进度' }) as HTMLProgressElement;
    expect([bar.max, bar.value]).toEqual([2097152, 1048576]);
    expect(screen.getByText('1 MB / 2 MB')).toBeTruthy();
    expect(button('检查更新').disabled).toBe(true);
    host().expect('cancel', { ok: false, error: '未找到下载记录' });
    await act(async () => fireEvent.click(button('取消下载')));
    expect(host().calls.at(-1)).toEqual({ name: 'cancel', args: { id: 9 } });
    expect(notice).toHaveBeenCalledWith('未找到下载记录');
  });

  it('offers "重新下载" with the failure message', async () => {
    const { again } = await show({ check: available });
    again([pack({ status: 'failed', done: 10, digest: '', message: '安装包校验失败，请重新下载' })]);
    expect(screen.getByText('安装包校验失败，请重新下载')).toBeTruthy();
    expect(button('重新下载').className).toContain('primary');
    expect(screen.queryByRole('button', { name: '打开 DMG 并退出' })).toBeNull();
  });

  it('installs the verified package and keeps the mark once the core takes over', async () => {
    const { again } = await show({ check: available });
    again([pack({ name: 'Tavelo-0.7.0-macos-arm64 (1).dmg' })]);
    expect(screen.getByText(/^已通过 SHA-256 校验。打开磁盘映像后/)).toBeTruthy();
    expect(button('重新下载').className).toContain('link');
    host().expect('reveal', ok(null));
    await act(async () => fireEvent.click(button('显示文件')));
    expect(host().calls.at(-1)).toEqual({ name: 'reveal', args: { id: 9 } });
    host().expect('install_update', ok(null));
    await act(async () => fireEvent.click(button('打开 DMG 并退出')));
    expect(host().calls.at(-1)).toEqual({ name: 'install_update', args: { id: 9 } });
    expect(button('正在打开…').disabled).toBe(true);
    expect(button('检查更新').disabled).toBe(true);
  });

  it('clears the mark and shows the sentence when the install fails', async () => {
    const { again, notice } = await show({ check: available });
    again([pack({})]);
    host().expect('install_update', { ok: false, error: '请等待软件操作完成' });
    await act(async () => fireEvent.click(button('打开 DMG 并退出')));
    expect(notice).toHaveBeenCalledWith('请等待软件操作完成');
    expect(button('打开 DMG 并退出').disabled).toBe(false);
  });

  it.each([
    ['a Homebrew run', 'iina/iina', [], '请等待 Homebrew 完成安装后再更新 Tavelo'],
    ['another download', '', [transferRecord({ id: 3, status: 'downloading' })], '请等待其他下载完成，或先在下载中心取消任务'],
  ])('sends nothing during %s', async (_, installing, others, toast) => {
    const { again, notice } = await show({ check: available, installing });
    again([...others, pack({})]);
    await act(async () => fireEvent.click(button('打开 DMG 并退出')));
    expect(notice).toHaveBeenCalledWith(toast);
    expect(host().calls.map((call) => call.name)).toEqual(['check_update']);
  });
});

describe('SettingsView', () => {
  it('changes, restores and reveals the download folder', async () => {
    const onDirectory = vi.fn();
    const { notice } = await show({ props: { onDirectory } });
    expect(screen.getByText('/home/u/Downloads/Tavelo')).toBeTruthy();
    expect(screen.queryByRole('button', { name: '恢复默认' })).toBeNull();
    host().expect('change_download_directory', ok(null));
    await act(async () => fireEvent.click(button('更改位置')));
    expect(host().calls.at(-1)?.args).toEqual({ reset: false });
    expect(notice).not.toHaveBeenCalled();
    host().expect('change_download_directory', ok('/data/下载'));
    await act(async () => fireEvent.click(button('更改位置')));
    expect(onDirectory).toHaveBeenCalledWith('/data/下载');
    expect(notice).toHaveBeenLastCalledWith('已更改下载位置');
    host().expect('change_download_directory', { ok: false, error: '无法写入该文件夹，请选择其他位置' });
    await act(async () => fireEvent.click(button('更改位置')));
    expect(notice).toHaveBeenLastCalledWith('无法写入该文件夹，请选择其他位置');
  });

  it('restores the default folder when another is in use', async () => {
    const onDirectory = vi.fn();
    const { notice } = await show({ props: { onDirectory, machine: { ...machine, directory: '/data/下载' } } });
    host().expect('change_download_directory', ok(machine.defaultDirectory));
    await act(async () => fireEvent.click(button('恢复默认')));
    expect(host().calls.at(-1)?.args).toEqual({ reset: true });
    expect(onDirectory).toHaveBeenCalledWith(machine.defaultDirectory);
    expect(notice).toHaveBeenLastCalledWith('已恢复默认下载位置');
  });

  it('marks the theme in use and shows the catalog, version and licences', async () => {
    const onTheme = vi.fn();
    await show({ props: { theme: 'dark', onTheme } });
    expect(button('深色').getAttribute('aria-pressed')).toBe('true');
    expect(button('浅色').getAttribute('aria-pressed')).toBe('false');
    fireEvent.click(button('浅色'));
    expect(onTheme).toHaveBeenCalledWith('light');
    expect(screen.getByText('668 个项目 · NilVarn 目录生成于 2026/12/01 08:00')).toBeTruthy();
    expect(screen.getByText('版本 0.6.0 · macOS x64')).toBeTruthy();
    expect(screen.getByText(/^应用目录来自/).textContent).toBe(
      '应用目录来自实用软件推荐清单、GitHub 高星项目、社区推荐、NilVarn  和 HelloGitHub。应用图标、截图和软件归各自的权利人所有。',
    );
    expect(screen.queryByText(/镜像下载/)).toBeNull();
    expect(screen.getByText(/^CC0 1\.0 Universal/)).toBeTruthy();
    expect(screen.getByText(/^This is free and unencumbered/)).toBeTruthy();
  });
});
