import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useFakeBridge } from '../../shell/useFakeBridge';
import { assistantState } from '../../shell/testData';
import { listCatalog } from '../catalog';
import { defaultSettings, type ModelSettings } from './modelSettings';
import { briefInput, ProjectBrief } from './ProjectBrief';
import type { AssistantState } from './useAssistant';

const host = useFakeBridge();

const state = (config: ModelSettings, revision = 1) => assistantState(config, { revision });
const offline = state(defaultSettings('offline'));
const ollama = state(defaultSettings('ollama'));

// PeaZip as the built-in catalog lists it.
const [peazip] = listCatalog(
  [
    {
      fullName: 'peazip/PeaZip',
      name: 'PeaZip',
      stars: 0,
      license: 'LGPL-3.0-only',
      description: 'Free file archiver utility and open source file compression and encryption tool supporting 200+ formats.',
      topics: [],
      downloads: { windows: { name: 'peazip_portable-11.2.0.WIN64.zip', file: true }, macos: { name: '', file: true } },
    },
  ],
  'macos',
);
const monthly = { fullName: 'o/tool', title: 'tool', summary: '一个小工具。', description: '在终端里整理文件的小工具。', topics: ['screen-recorder', 'screenshot'], issue: 120 };
const readme = '# PeaZip\n\nAn archiver.\n';

const facts = () =>
  [...document.querySelectorAll('.brief-facts div')].map((row) => `${row.querySelector('dt')!.textContent}=${row.querySelector('dd')!.textContent}`);
const texts = (selector: string) => [...document.querySelectorAll(selector)].map((element) => element.textContent);

describe('briefInput', () => {
  it('is compact JSON in the key order, the title cut to 160 units and the text to 6,000', () => {
    const title = `${'t'.repeat(159)}😀`;
    const input = briefInput('notes', 'o/r', title, 'x'.repeat(6001));
    expect(input).toBe(`{"task":"notes","repo":"o/r","title":"${'t'.repeat(159)}","text":"${'x'.repeat(6000)}"}`);
    expect(briefInput('project', 'o/r', 'r', '')).toBe('{"task":"project","repo":"o/r","title":"r","text":""}');
  });
});

describe('ProjectBrief', () => {
  it('tells a catalog item offline from the local catalog, without a panel or a call', () => {
    render(<ProjectBrief item={peazip} readme={readme} assistant={offline} />);
    expect(screen.getByRole('heading').textContent).toBe('项目速览');
    expect(screen.getByRole('button', { name: '模型设置' })).toBeTruthy();
    expect(texts('.project-brief .doc-source')).toEqual(['来自 Tavelo 本地目录与使用指南']);
    expect(facts()).toEqual([
      `主要用途=${peazip.summary}`,
      '主要功能=压缩解压、文件加密',
      '使用参考=简体中文 · 上手难度 · 较容易',
      '迁移提醒=内置工具可解压 RAR。需要新建 RAR 时，请先确认对方能否改收 ZIP 或 7Z。',
      '目录文件=Windows · 便携版 · ZIP 压缩包，macOS · 发布文件',
      '许可证=LGPL-3.0-only',
    ]);
    expect(texts('.project-brief .hint')).toEqual(['离线模式未调用模型。可在模型设置中启用 README 解读。']);
    expect(screen.queryByRole('region', { name: 'AI 项目解读' })).toBeNull();
  });

  it('tells a monthly project by its issue, description and feature tags', () => {
    render(<ProjectBrief item={monthly} assistant={ollama} />);
    expect(texts('.project-brief .doc-source')).toEqual(['来自《HelloGitHub》第 120 期']);
    expect(facts()).toEqual(['主要用途=在终端里整理文件的小工具。', '主要功能=屏幕录制、屏幕截图']);
    // A model but no README yet: no panel, the loading hint.
    expect(screen.queryByRole('region', { name: 'AI 项目解读' })).toBeNull();
    expect(texts('.project-brief .hint')).toEqual(['读取到 README 后可使用模型解读，也可在项目介绍中检查加载状态。']);
  });

  it('sends the README through the panel and shows the answer as plain text', async () => {
    render(<ProjectBrief item={peazip} readme={readme} assistant={ollama} />);
    const input = briefInput('project', 'peazip/PeaZip', 'PeaZip', readme);
    expect(document.querySelector('.review-panel pre')!.textContent).toBe(JSON.stringify(JSON.parse(input), null, 2));
    expect(texts('.project-brief > .hint')).toEqual([]);
    host().expect('ask_ai', { ok: true, json: JSON.stringify('<b>压缩</b> [工具](https://x.example)') });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '确认发送并解读项目' })));
    expect(host().calls[0].args).toEqual({ request: { ...ollama.config, task: 'project', input } });
    const answer = document.querySelector('.review-answer')!;
    expect(answer.textContent).toBe('<b>压缩</b> [工具](https://x.example)');
    expect(answer.children.length).toBe(0);
    expect(document.querySelector('.project-brief a, .project-brief b')).toBeNull();
  });

  it.each([
    { case: 'a new settings revision', next: (assistant: AssistantState) => ({ readme, assistant: { ...assistant, revision: 2 } }) },
    { case: 'a new input', next: (assistant: AssistantState) => ({ readme: `${readme}More.\n`, assistant }) },
  ])('creates the panel afresh on $case', async ({ next }) => {
    const assistant = state(defaultSettings('ollama'));
    const { rerender } = render(<ProjectBrief item={peazip} readme={readme} assistant={assistant} />);
    host().expect('ask_ai', { ok: false, error: '无法连接本机 Ollama' });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '确认发送并解读项目' })));
    expect(screen.getByRole('alert').textContent).toBe('无法连接本机 Ollama');
    const changed = next(assistant);
    rerender(<ProjectBrief item={peazip} readme={changed.readme} assistant={changed.assistant} />);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByRole('button', { name: '确认发送并解读项目' })).toBeTruthy();
  });

  it.each([
    {
      case: 'the notes offline',
      release: { tag: 'v2.0', notes: '## Changes\n- Faster **search**\n- Fewer crashes', translated: null },
      assistant: offline,
      source: 'GitHub Releases · v2.0 · 原文摘录',
      lines: ['Faster search', 'Fewer crashes'],
      hints: ['离线模式未调用模型。可在模型设置中启用中文更新摘要。'],
    },
    {
      case: 'the shown translation',
      release: { tag: 'v2.0', notes: '## Changes\n- Faster search', translated: '## 变更\n- 搜索更快' },
      assistant: offline,
      source: 'GitHub Releases · v2.0 · 译文摘录',
      lines: ['搜索更快'],
      hints: ['离线模式未调用模型。可在模型设置中启用中文更新摘要。'],
    },
    {
      case: 'notes without readable lines',
      release: { tag: 'v3', notes: '```\nbrew upgrade\n```\n![shot](a.png)', translated: null },
      assistant: ollama,
      source: 'GitHub Releases · v3 · 原文摘录',
      lines: [],
      hints: ['暂无可摘录的文字，请查看下方原文。'],
    },
  ])('sums up a release from $case', ({ release, assistant, source, lines, hints }) => {
    render(<ProjectBrief item={peazip} release={release} assistant={assistant} />);
    expect(screen.getAllByRole('heading')[0].textContent).toBe('更新摘要');
    expect(texts('.project-brief .doc-source')).toEqual([source]);
    expect(texts('.brief-lines li')).toEqual(lines);
    expect(texts('.project-brief > .hint')).toEqual(hints);
    expect(document.querySelector('.brief-facts')).toBeNull();
  });

  it('sends the original notes to the model, also while the translation is shown', () => {
    const release = { tag: 'v2.0', notes: '- Faster search', translated: '- 搜索更快' };
    render(<ProjectBrief item={peazip} release={release} assistant={ollama} />);
    expect(screen.getByRole('region', { name: 'AI 中文摘要' })).toBeTruthy();
    const sent = JSON.parse(document.querySelector('.review-panel pre')!.textContent!);
    expect(sent).toEqual({ task: 'notes', repo: 'peazip/PeaZip', title: 'PeaZip', text: '- Faster search' });
  });
});
