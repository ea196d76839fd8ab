import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { defaultSettings } from '../shared/assistant/modelSettings';
import { useFakeBridge } from '../shell/useFakeBridge';
import { assistantState } from '../shell/testData';
import { guideSteps, ProjectInfo, type Release } from './ProjectInfo';

const host = useFakeBridge();

const ok = (value: unknown) => ({ ok: true as const, json: JSON.stringify(value) });
const text = '# Tool\n\nAbout the tool\n\n![shot](docs/shot.png)\n\n## Usage\n\nRun the tool daily\n\n## License\n\nMIT\n';
const doc = { text, path: 'README.md', stale: false, truncated: true, revision: 'r1', translations: {} };
const notesText = '## Changes\n\n- Faster search\n';
const notesStart = notesText.indexOf('Faster search');
const notes: Release = {
  tag: 'v1.2',
  notes: notesText,
  published: '2026-11-01T00:00:00Z',
  assets: [],
  held: false,
  fallback: false,
  status: 'known',
  notesRevision: 'n1',
  notesTranslations: {},
};
const tabNames = () => [...document.querySelectorAll('.info-tabs .tab')].map((tab) => tab.textContent);
const info = { stars: 3, license: 'MIT', topics: [], tag: 'v1', notes: 'Notes here', published: '2026-10-01T00:00:00Z' };

describe('ProjectInfo', () => {
  it('shows a monthly project README without translation, its gallery and its notes', async () => {
    host().expect('monthly_document', ok(doc));
    render(<ProjectInfo item={{ fullName: 'o/tool', title: 'Tool', summary: 's', issue: 120, info }} items={[]} open={() => {}} platform="macos" assistant={assistantState()} />);
    await waitFor(() => screen.getByText('About the tool'));
    expect(host().calls[0].args).toEqual({ number: 120, repo: 'o/tool' });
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
    host().expect('readme', { ok: false, error: '无法连接 GitHub，请检查网络后重试' });
    render(<ProjectInfo item={{ fullName: 'o/tool', title: 'Tool', summary: 's' }} items={[]} open={() => {}} platform="macos" assistant={assistantState()} />);
    expect(screen.getByText('正在读取项目说明…')).toBeDefined();
    await waitFor(() => screen.getByRole('alert'));
    expect(screen.getByRole('alert').textContent).toBe('无法连接 GitHub，请检查网络后重试重试');
    host().expect('readme', ok(doc));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '重试' })));
    await waitFor(() => screen.getByRole('button', { name: '使用教程' }));
    fireEvent.click(screen.getByRole('button', { name: '使用教程' }));
    expect(screen.getByText('GitHub · README.md 使用节选')).toBeDefined();
    const start = text.indexOf('Run the tool daily');
    host().expect('translate_readme', ok({ [`${start}:${start + 18}`]: '每天运行' }));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '翻译成中文' })));
    expect(host().calls.at(-1)?.args).toEqual({ repo: 'o/tool', revision: 'r1', ranges: [[start, start + 18]] });
    expect(screen.getByText('每天运行')).toBeDefined();
    expect(screen.getByText('哔哩哔哩机器翻译')).toBeDefined();
  });

  it('guides a project of the usage-steps table, and tells it offline on the AI 解读 tab', async () => {
    host().expect('readme', ok({ ...doc, text: '# FreeCAD\n\nA modeler.\n' }));
    render(<ProjectInfo item={{ fullName: 'FreeCAD/FreeCAD', title: 'FreeCAD', summary: '参数化三维建模' }} items={[]} open={() => {}} platform="macos" assistant={assistantState()} />);
    await waitFor(() => screen.getByText('A modeler.'));
    expect(tabNames()).toEqual(['项目介绍', '使用教程', 'AI 解读']);
    fireEvent.click(screen.getByRole('button', { name: '使用教程' }));
    expect(screen.getByRole('button', { name: '使用教程' }).getAttribute('aria-pressed')).toBe('true');
    expect([...document.querySelectorAll('.usage-steps p')].map((p) => p.textContent)).toEqual([
      'Tavelo · 快速上手',
      '新建文档，切换到零件设计工作台，创建实体并选择一个平面绘制草图。先画一个闭合矩形，标注边长，关闭草图后使用凸台工具拉伸成实体。',
    ]);
    expect(screen.queryByText('A modeler.')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'AI 解读' }));
    expect(screen.getByRole('region', { name: '项目速览' })).toBeDefined();
    expect(screen.getByText('离线模式未调用模型。可在模型设置中启用 README 解读。')).toBeDefined();
  });

  it('looks the usage steps up by the exact name', async () => {
    host().expect('readme', ok({ ...doc, text: '# FreeCAD\n' }));
    render(<ProjectInfo item={{ fullName: 'freecad/freecad', title: 'FreeCAD', summary: '' }} items={[]} open={() => {}} platform="macos" assistant={assistantState()} />);
    await waitFor(() => expect(host().pending).toBe(0));
    expect(tabNames()).toEqual(['项目介绍', 'AI 解读']);
  });

  it('hides AI 解读 and the release brief while the assistant is off', async () => {
    host().expect('readme', ok(doc));
    const item = { fullName: 'o/tool', title: 'Tool', summary: 's' };
    const view = render(<ProjectInfo item={item} items={[]} open={() => {}} result={notes} platform="macos" assistant={assistantState()} />);
    await waitFor(() => screen.getByText('About the tool'));
    fireEvent.click(screen.getByRole('button', { name: 'AI 解读' }));
    view.rerender(<ProjectInfo item={item} items={[]} open={() => {}} result={notes} platform="macos" assistant={assistantState(defaultSettings('offline'), { disabled: true })} />);
    expect(tabNames()).toEqual(['项目介绍', '使用教程', '更新日志']);
    expect(screen.getByRole('button', { name: '项目介绍' }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: '更新日志' }));
    expect(screen.getByText('Faster search')).toBeDefined();
    expect(screen.queryByRole('region', { name: '更新摘要' })).toBeNull();
  });

  it('sums up the release notes beside them, from the translation while it is shown', async () => {
    host().expect('readme', ok(doc));
    const translated = { ...notes, notesTranslations: { '3:10': '变更', [`${notesStart}:${notesStart + 13}`]: '搜索更快' } };
    render(<ProjectInfo item={{ fullName: 'o/tool', title: 'Tool', summary: 's' }} items={[]} open={() => {}} result={translated} platform="macos" assistant={assistantState()} />);
    await waitFor(() => screen.getByText('About the tool'));
    fireEvent.click(screen.getByRole('button', { name: '更新日志' }));
    const brief = () => screen.getByRole('region', { name: '更新摘要' });
    expect(brief().querySelector('.doc-source')!.textContent).toBe('GitHub Releases · v1.2 · 译文摘录');
    expect([...brief().querySelectorAll('li')].map((li) => li.textContent)).toEqual(['搜索更快']);
    fireEvent.click(screen.getByRole('button', { name: '查看原文' }));
    expect(brief().querySelector('.doc-source')!.textContent).toBe('GitHub Releases · v1.2 · 原文摘录');
    expect([...brief().querySelectorAll('li')].map((li) => li.textContent)).toEqual(['Faster search']);
  });
});

describe('guideSteps', () => {
  const table = { 'Genymobile/scrcpy': ['a', 'b'], 'clash-verge-rev/clash-verge-rev': ['c', 'd'], 'o/tool': ['e', 'f'] };
  it.each([
    { name: 'Genymobile/scrcpy', platform: 'macos', steps: ['a'] },
    { name: 'clash-verge-rev/clash-verge-rev', platform: 'macos', steps: ['c'] },
    { name: 'Genymobile/scrcpy', platform: 'windows', steps: ['a', 'b'] },
    { name: 'o/tool', platform: 'macos', steps: ['e', 'f'] },
    { name: 'genymobile/scrcpy', platform: 'macos', steps: undefined },
    { name: 'constructor', platform: 'macos', steps: undefined },
  ])('$name on $platform', ({ name, platform, steps }) => {
    expect(guideSteps(table, name, platform)).toEqual(steps);
  });
});
