import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Suspense } from 'react';
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { listCatalog } from '../../shared/catalog';
import { FakeBridge } from '../../shell/fakeBridge';
import { useFakeBridge } from '../../shell/useFakeBridge';
import type { DetailsInputs } from '../../shell/slots';
import { assistantState, shellActions, startupPayload, transferRecord } from '../../shell/testData';
import type { Catalog } from '../../shell/types';
import { LazyProjectInfo } from './lazyDocuments';
import { ProjectDetails } from './ProjectDetails';
import { PublicProjectDetails } from './PublicProjectDetails';

// The document bundle loaded once, so that the panel asks for its README before the dialog
// asks for the release (a child's effects run first) in every test.
beforeAll(async () => {
  const first = new FakeBridge();
  first.expect('readme', { ok: false, error: '—' });
  window.__tavelo = first;
  render(
    <Suspense fallback={null}>
      <LazyProjectInfo item={{ fullName: 'a/b', title: 'b', summary: '' }} items={[]} open={() => {}} platform="macos" assistant={assistantState()} />
    </Suspense>,
  );
  await waitFor(() => expect(first.pending).toBe(0), { timeout: 20000 });
  cleanup();
});

const host = useFakeBridge();
let closed: number;
let toasts: string[];
beforeEach(() => {
  closed = 0;
  toasts = [];
});

// Waits until every expected command has been sent (the document bundle loads on its own time).
const settle = () => waitFor(() => expect(host().pending).toBe(0), { timeout: 10000 });
const ok = (value: unknown) => ({ ok: true as const, json: JSON.stringify(value) });
const later = () => {
  let answer: (value: { ok: true; json: string } | { ok: false; error: string }) => void = () => {};
  const promise = new Promise<{ ok: true; json: string } | { ok: false; error: string }>((resolve) => (answer = resolve));
  return { promise: () => promise, answer };
};
const catalog = (): Catalog => ({
  generatedAt: '2026-12-01T00:00:00Z',
  apps: [{ fullName: 'o/tool', name: 'tool', title: 'Tool', summary: '一个工具', stars: 12345, topics: [], localCategory: 'system', downloads: { macos: { file: true } } }],
  platforms: {},
});
const release = (tag: string, assets: string[], changes = {}) => ({
  tag,
  notes: '',
  published: '2026-11-01T00:00:00Z',
  assets: assets.map((name) => ({ name, size: 2048, digest: `sha256:${'a'.repeat(64)}`, mirror: null })),
  held: false,
  fallback: false,
  status: 'known',
  notesRevision: 'n1',
  notesTranslations: {},
  ...changes,
});
const readme = (text: string, changes = {}) => ({ text, path: 'README.md', stale: false, truncated: false, revision: 'r1', translations: {}, ...changes });
const actions = shellActions();

function inputs(changes: Partial<DetailsInputs> = {}): DetailsInputs {
  const current = catalog();
  const items = listCatalog(current.apps, 'macos');
  return {
    items,
    issue: undefined,
    catalog: current,
    item: items[0],
    machine: { ...startupPayload().machine, packages: { 'o/tool': 'tool' } },
    actions,
    focusFile: false,
    transfer: undefined,
    installing: '',
    checking: false,
    managed: false,
    install: () => {},
    close: () => (closed += 1),
    downloads: () => {},
    onDownload: () => {},
    toast: '',
    notice: (text) => toasts.push(text),
    assistant: assistantState(),
    ...changes,
  };
}

describe('ProjectDetails', () => {
  it('drops a release answer that arrives after a newer request, and keeps the first file chosen', async () => {
    const first = later();
    host().expect('readme', ok(readme('Hello')));
    host().expect('release', first.promise);
    const shown = render(<ProjectDetails {...inputs()} />);
    await settle();
    host().expect('release', ok(release('v2', ['tool-2-arm64.dmg', 'tool-2-x64.dmg'])));
    shown.rerender(<ProjectDetails {...inputs({ catalog: catalog() })} />);
    await act(async () => {});
    await act(async () => first.answer(ok(release('v1', ['old.dmg']))));
    expect((screen.getByRole('combobox', { name: '选择发布文件' }) as HTMLSelectElement).value).toBe('tool-2-arm64.dmg');
    expect(screen.queryByText('old.dmg')).toBeNull();
    expect(screen.getByText('12,345', { exact: false })).toBeDefined();
    expect(screen.getByText('DMG 磁盘映像 · ARM64')).toBeDefined();
  });

  it('closes only the confirmation on Escape, then the dialog', async () => {
    host().expect('readme', ok(readme('Hello')));
    host().expect('release', ok(release('v1', ['tool.dmg'])));
    render(<ProjectDetails {...inputs()} />);
    await settle();
    fireEvent.click(await screen.findByRole('button', { name: 'Homebrew 安装' }));
    expect(screen.getByText('tool')).toBeDefined();
    const dialog = screen.getByRole('dialog', { name: 'Tool' });
    fireEvent.keyDown(dialog, { key: 'Escape' });
    expect(screen.queryByRole('button', { name: '确认安装' })).toBeNull();
    expect(closed).toBe(0);
    fireEvent.keyDown(dialog, { key: 'Escape' });
    expect(closed).toBe(1);
  });

  it('shows the core sentence of a failed release with 重试, and a busy transfer replaces the buttons', async () => {
    host().expect('readme', ok(readme('Hello')));
    host().expect('release', { ok: false, error: '应用目录已更新，请重新打开详情' });
    render(<ProjectDetails {...inputs({ transfer: transferRecord({ repo: 'o/tool', status: 'paused' }) })} />);
    await settle();
    expect((await screen.findByRole('alert')).textContent).toBe('应用目录已更新，请重新打开详情重试');
    host().expect('release', ok(release('v1', ['tool.dmg'])));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '重试' })));
    expect(await screen.findByRole('button', { name: '前往继续下载' })).toBeDefined();
    expect(screen.queryByRole('button', { name: /下载文件|Homebrew/ })).toBeNull();
  });

  it('falls back to the intro tab when the next project has no notes, and shows the translation failure', async () => {
    host().expect('readme', ok(readme('A small tool for people')));
    host().expect('release', ok(release('v1', ['tool.dmg'], { notes: 'Fixed bugs' })));
    const shown = render(<ProjectDetails {...inputs()} />);
    await act(async () => {});
    await waitFor(() => screen.getByRole('button', { name: '更新日志' }));
    fireEvent.click(screen.getByRole('button', { name: '更新日志' }));
    expect(screen.getByText('Fixed bugs', { selector: '.prose p' })).toBeDefined();
    // The release brief stands above the notes.
    expect(screen.getByText('Fixed bugs', { selector: '.project-brief li' })).toBeDefined();
    host().expect('translate_notes', { ok: false, error: 'Command translate_notes not found' });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '翻译成中文' })));
    expect(screen.getByRole('alert').textContent).toBe('Command translate_notes not found');
    expect(screen.getByRole('button', { name: '重试翻译' })).toBeDefined();

    host().expect('release', ok(release('v2', ['tool.dmg'])));
    shown.rerender(<ProjectDetails {...inputs({ catalog: catalog() })} />);
    await act(async () => {});
    expect(screen.queryByRole('button', { name: '更新日志' })).toBeNull();
    expect(screen.getByRole('button', { name: '项目介绍' }).getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByText('A small tool for people')).toBeDefined();
  });
  it.each([
    { case: 'an option of a scenario', license: 'LGPL-3.0-only', shown: true },
    { case: 'the same repository under another licence', license: 'GPL-3.0', shown: false },
  ])('gives $case the alternatives reference: $shown', async ({ license, shown }) => {
    const app = { fullName: 'peazip/PeaZip', name: 'PeaZip', stars: 0, license, topics: [], downloads: { macos: { file: true } } };
    const items = listCatalog([app], 'macos');
    host().expect('readme', ok(readme('An archiver')));
    host().expect('release', ok(release('11.2.0', ['peazip.dmg'])));
    render(<ProjectDetails {...inputs({ items, item: items[0], catalog: { ...catalog(), apps: [app] } })} />);
    await settle();
    const box = document.querySelector('.details-side details.alternative-info');
    if (!shown) {
      expect(box).toBeNull();
      return;
    }
    expect(box!.hasAttribute('open')).toBe(false);
    expect(box!.querySelector('summary')!.textContent).toBe('替代参考 · WinRAR / WinZip');
    expect(box!.textContent).toBe(
      '替代参考 · WinRAR / WinZip简体中文 · 上手难度 · 较容易适合批量解压 RAR、ZIP 等归档，也能创建 7Z 和 ZIP 压缩包。迁移提醒内置工具可解压 RAR。需要新建 RAR 时，请先确认对方能否改收 ZIP 或 7Z。',
    );
    // It stands after the specifications, before the repository link.
    const side = [...document.querySelector('.details-side')!.children];
    expect(side.indexOf(box!)).toBe(side.indexOf(document.querySelector('.details-side .specs')!) + 1);
  });

  it('gives an item that is no option no alternatives reference', async () => {
    host().expect('readme', ok(readme('Hello')));
    host().expect('release', ok(release('v1', ['tool.dmg'])));
    render(<ProjectDetails {...inputs()} />);
    await settle();
    expect(document.querySelector('.alternative-info')).toBeNull();
  });
});

describe('PublicProjectDetails', () => {
  it('loads each part on its own and sends a failed one again on 重试', async () => {
    host().expect('public_repository', ok({ full_name: 'Some/Tool', description: null, language: 'Go', stargazers_count: 5, forks_count: 1, topics: ['cli'], pushed_at: '2026-11-02T00:00:00Z', archived: false, license: { spdx_id: 'NOASSERTION' } }));
    host().expect('public_readme', { ok: false, error: '未找到可公开阅读的 README' });
    host().expect('public_release', ok(null));
    render(
      <PublicProjectDetails repo="some/tool" close={() => (closed += 1)} machine={startupPayload().machine} onDownload={() => {}} downloads={() => {}} transfer={undefined} />,
    );
    await act(async () => {});
    expect(screen.getByRole('dialog', { name: 'Some/Tool' })).toBeDefined();
    expect(screen.getByText('该项目暂无简介')).toBeDefined();
    expect(screen.getAllByText('该项目暂无公开的正式发行版。')).toHaveLength(1);
    expect(screen.queryByText('许可证')).toBeNull();
    expect(screen.getByRole('alert').textContent).toContain('未找到可公开阅读的 README');
    host().expect('public_readme', ok(readme('# Tool\n\nDoes things')));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '重试' })));
    await waitFor(() => screen.getByText('Does things'));
    expect(host().calls.filter((call) => call.name === 'public_readme').map((call) => call.args)).toEqual([{ repo: 'some/tool' }, { repo: 'some/tool' }]);
    fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' });
    expect(closed).toBe(1);
  });
});
