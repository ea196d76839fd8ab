import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { FakeBridge } from '../shell/fakeBridge';
import { ProjectInfo } from './ProjectInfo';

let host: FakeBridge;
beforeEach(() => {
  host = new FakeBridge();
  window.__tavelo = host;
});
afterEach(() => {
  cleanup();
  expect(host.unexpected).toEqual([]);
  expect(host.pending).toBe(0);
  delete window.__tavelo;
});

const ok = (value: unknown) => ({ ok: true as const, json: JSON.stringify(value) });
const text = '# Tool\n\nAbout the tool\n\n![shot](docs/shot.png)\n\n## Usage\n\nRun the tool daily\n\n## License\n\nMIT\n';
const doc = { text, path: 'README.md', stale: false, truncated: true, revision: 'r1', translations: {} };
const info = { stars: 3, license: 'MIT', topics: [], tag: 'v1', notes: 'Notes here', published: '2026-10-01T00:00:00Z' };

describe('ProjectInfo', () => {
  it('shows a monthly project README without translation, its gallery and its notes', async () => {
    host.expect('monthly_document', ok(doc));
    render(<ProjectInfo item={{ fullName: 'o/tool', title: 'Tool', summary: 's', issue: 120, info }} items={[]} open={() => {}} platform="macos" />);
    await waitFor(() => screen.getByText('About the tool'));
    expect(host.calls[0].args).toEqual({ number: 120, repo: 'o/tool' });
    expect(screen.getByText('GitHub · README.md · 仅显示部分内容')).toBeDefined();
    expect(screen.queryByRole('button', { name: '翻译成中文' })).toBeNull();
    // The README's picture moves to the screenshots.
    expect(screen.getByRole('img', { name: '应用截图 1' }).getAttribute('src')).toBe('https://raw.githubusercontent.com/o/tool/HEAD/docs/shot.png');
    expect(screen.queryByRole('img', { name: 'shot' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '使用教程' }));
    expect(screen.getByText('GitHub · README.md 使用节选')).toBeDefined();
    expect(screen.getByText('Run the tool daily')).toBeDefined();
    expect(screen.queryByText('About the tool')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '更新日志' }));
    expect(screen.getByText('GitHub Releases · v1 · 2026-10-01')).toBeDefined();
  });

  it('translates only the usage excerpt on the guide tab, and tells a failed README with 重试', async () => {
    host.expect('readme', { ok: false, error: '无法连接 GitHub，请检查网络后重试' });
    render(<ProjectInfo item={{ fullName: 'o/tool', title: 'Tool', summary: 's' }} items={[]} open={() => {}} platform="macos" />);
    expect(screen.getByText('正在读取项目说明…')).toBeDefined();
    await waitFor(() => screen.getByRole('alert'));
    expect(screen.getByRole('alert').textContent).toBe('无法连接 GitHub，请检查网络后重试重试');
    host.expect('readme', ok(doc));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '重试' })));
    await waitFor(() => screen.getByRole('button', { name: '使用教程' }));
    fireEvent.click(screen.getByRole('button', { name: '使用教程' }));
    expect(screen.getByText('GitHub · README.md 使用节选')).toBeDefined();
    const start = text.indexOf('Run the tool daily');
    host.expect('translate_readme', ok({ [`${start}:${start + 18}`]: '每天运行' }));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '翻译成中文' })));
    expect(host.calls.at(-1)?.args).toEqual({ repo: 'o/tool', revision: 'r1', ranges: [[start, start + 18]] });
    expect(screen.getByText('每天运行')).toBeDefined();
    expect(screen.getByText('哔哩哔哩机器翻译')).toBeDefined();
  });
});
