import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { defaultSettings, type ModelSettings } from '../../shared/assistant/modelSettings';
import { useFakeBridge } from '../../shell/useFakeBridge';
import { assistantState, catalogItems, shellActions } from '../../shell/testData';
import { AssistantView } from './AssistantView';
import { wantsKeywords } from './keywordGate';

const host = useFakeBridge();
beforeEach(() => {
  window.location.hash = '';
});

describe('wantsKeywords', () => {
  it.each([
    { query: '录屏', uses: true },
    { query: 'screen recorder', uses: false },
    { query: 'a tool to record my screen', uses: true },
    { query: 'record  my\tscreen with audio', uses: false },
    { query: '录屏软件 stars:>1000', uses: false },
    { query: 'a tool to record my screen language:Rust', uses: false },
    { query: 'what is 10:30 in tokyo today please', uses: false },
  ])('$query: $uses', ({ query, uses }) => {
    expect(wantsKeywords(query)).toBe(uses);
  });
});

const items = catalogItems([
  { fullName: 'obsproject/obs-studio', title: 'OBS Studio' },
  { fullName: 'localsend/localsend', title: 'LocalSend' },
]);
const model: ModelSettings = { ...defaultSettings('siliconflow'), apiKey: 'sk-view-secret' };
const repo = (full_name: string, description: string | null = null) => ({
  full_name,
  description,
  language: 'C',
  stargazers_count: 1234,
  topics: ['video'],
  pushed_at: '2026-11-02T10:00:00Z',
  archived: false,
});
const rows = [repo('a/one', '第一个'), repo('b/two'), repo('c/three')];
const found = (list = rows) => ({ ok: true as const, json: JSON.stringify(list) });
const answer = (value: unknown) => ({ ok: true as const, json: JSON.stringify(typeof value === 'string' ? value : JSON.stringify(value)) });

function show(config = defaultSettings('offline'), revision = 0) {
  const assistant = assistantState(config, { revision });
  const view = render(<AssistantView items={items} actions={shellActions()} assistant={assistant} />);
  return { view, assistant };
}
const type = (text: string) => fireEvent.change(screen.getByLabelText('描述需求'), { target: { value: text } });
const submit = () => act(async () => fireEvent.keyDown(screen.getByLabelText('描述需求'), { key: 'Enter' }));
const request = (at: number) => (host().calls[at].args as { request: { task: string; input: string } }).request;
const cards = () => [...document.querySelectorAll('.repo-card .repo-name')].map((button) => button.textContent);

describe('AssistantView', () => {
  it('without a model searches GitHub with the collapsed query and calls no model', async () => {
    show();
    expect(screen.getByText('按关键词搜索')).toBeTruthy();
    expect(screen.getByText('试试 screen recorder 或 stars:>1000 language:Rust。也可离线查找目录中的 2 款应用。')).toBeTruthy();
    const send = screen.getByRole('button', { name: '搜索 GitHub' }) as HTMLButtonElement;
    expect(send.disabled).toBe(true);
    type('  录制   教学\n视频 ');
    host().expect('find_repositories', found());
    await submit();
    expect(host().calls.map((call) => call.name)).toEqual(['find_repositories']);
    expect(host().calls[0].args).toEqual({ query: '录制 教学 视频' });
    expect(screen.getByText('GitHub 公开仓库 · 录制 教学 视频')).toBeTruthy();
    expect(screen.getByRole('heading', { level: 2, name: /GitHub 搜索结果/ }).textContent).toBe('GitHub 搜索结果 3 个项目');
    expect(cards()).toEqual(['a/one', 'b/two', 'c/three']);
    expect(screen.getByRole('button', { name: '查看 a/one 详情' }).textContent).toBe('a/one');
    expect(screen.getByText('1,234', { selector: '.repo-card:first-child .stars' })).toBeTruthy();
    expect(screen.getAllByText('C · 2026-11-02')).toHaveLength(3);
    expect(screen.getAllByText('该项目暂无简介')).toHaveLength(2);
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('with a model turns a Chinese need into search words and shows the checked picks', async () => {
    show(model);
    expect(screen.getByText('硅基流动 · Qwen/Qwen3-8B')).toBeTruthy();
    type('我想录制教学视频');
    host().expect('ask_ai', answer('screen recorder'));
    host().expect('find_repositories', found());
    host().expect('ask_ai', answer({ matches: [{ id: 'c/three', reason: '开源录屏' }, { id: 'a/one', reason: '轻量' }] }));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '联网搜索并推荐' })));
    expect(request(0)).toEqual({ ...model, task: 'keywords', input: '{"task":"keywords","query":"我想录制教学视频"}' });
    expect(host().calls[1].args).toEqual({ query: 'screen recorder' });
    expect(JSON.parse(request(2).input).candidates).toHaveLength(3);
    expect(screen.getByRole('heading', { level: 2, name: /AI 推荐/ }).textContent).toBe('AI 推荐 2 个项目');
    expect(cards()).toEqual(['c/three', 'a/one']);
    expect(screen.getByText('开源录屏')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '查看全部 3 个候选' }));
    expect(cards()).toEqual(['a/one', 'b/two', 'c/three']);
    expect(screen.queryByText('开源录屏')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '返回 AI 推荐' }));
    expect(cards()).toEqual(['c/three', 'a/one']);
  });

  it.each([
    { name: 'an empty match list', second: answer({ matches: [] }), line: '没有可核对的推荐，已保留原始结果' },
    { name: 'an answer the core refuses', second: { ok: false as const, error: 'AI 返回的内容不完整或不符合要求，请重试' }, line: 'AI 返回的内容不完整或不符合要求，请重试' },
  ])('keeps the plain results after $name', async ({ second, line }) => {
    show(model);
    type('screen recorder');
    host().expect('find_repositories', found());
    host().expect('ask_ai', second);
    await submit();
    expect(host().calls.map((call) => call.name)).toEqual(['find_repositories', 'ask_ai']);
    expect(screen.getByRole('alert').textContent).toBe(line);
    expect(cards()).toEqual(['a/one', 'b/two', 'c/three']);
    expect(screen.queryByRole('button', { name: /查看全部/ })).toBeNull();
  });

  it('falls back to the typed query when the keyword step fails', async () => {
    show(model);
    type('a tool to  record my screen');
    host().expect('ask_ai', { ok: false, error: 'AI 响应超时，请重试' });
    host().expect('find_repositories', found([]));
    await submit();
    expect(host().calls[1].args).toEqual({ query: 'a tool to record my screen' });
    expect(screen.getByRole('alert').textContent).toBe('提炼搜索词失败，已改用原文搜索。AI 响应超时，请重试');
    expect(screen.getByText('未获得项目，可换用简短关键词重搜或查找本地目录。')).toBeTruthy();
  });

  it('skips the keyword step for a query with a qualifier, and shows the refusal of the search', async () => {
    show(model);
    type('录屏 stars:>1000');
    host().expect('find_repositories', { ok: false, error: '请用 1 到 256 个字符描述搜索关键词' });
    await submit();
    expect(host().calls.map((call) => call.name)).toEqual(['find_repositories']);
    expect(screen.getByRole('alert').textContent).toBe('请用 1 到 256 个字符描述搜索关键词');
  });

  it('hides a running search when the settings change and drops its answer', async () => {
    const { view } = show(model, 3);
    type('screen recorder');
    let reply!: () => void;
    host().expect('find_repositories', () => new Promise((resolve) => (reply = () => resolve(found()))));
    await submit();
    expect(screen.getByRole('status').textContent).toBe('正在搜索 GitHub…');
    view.rerender(<AssistantView items={items} actions={shellActions()} assistant={assistantState(model, { revision: 4 })} />);
    expect(screen.queryByRole('status')).toBeNull();
    expect(screen.getByText('看懂项目与更新')).toBeTruthy();
    await act(async () => reply());
    expect(cards()).toEqual([]);
  });

  it('opens a pasted repository address instead of searching', async () => {
    show();
    type('https://github.com/obsproject/obs-studio');
    await submit();
    expect(window.location.hash).toBe('#/repo/obsproject/obs-studio');
    expect(host().calls).toEqual([]);
  });

  it('fills an example by the model setting; editing clears the shown result', async () => {
    const { view } = show();
    fireEvent.click(screen.getByRole('button', { name: '录制教程' }));
    expect((screen.getByLabelText('描述需求') as HTMLTextAreaElement).value).toBe('screen recorder');
    host().expect('find_repositories', found());
    await submit();
    expect(cards()).toHaveLength(3);
    fireEvent.click(screen.getByRole('button', { name: '清空需求' }));
    expect(cards()).toEqual([]);
    expect((screen.getByLabelText('描述需求') as HTMLTextAreaElement).value).toBe('');
    view.unmount();
    show(model);
    fireEvent.click(within(screen.getByRole('group', { name: '示例需求' })).getByRole('button', { name: '远程协助' }));
    expect((screen.getByLabelText('描述需求') as HTMLTextAreaElement).value).toBe('想远程控制家里的电脑');
    expect(screen.getByText(/并将需求和候选简介发给 硅基流动，最多调用两次模型/)).toBeTruthy();
  });

  it('shows the local match for the trimmed text in place of a search, until the text changes', async () => {
    show();
    type('  OBS  ');
    host().expect('find_repositories', found());
    await submit();
    expect(cards()).toHaveLength(3);
    fireEvent.click(screen.getByRole('button', { name: '查找本地目录' }));
    expect(cards()).toEqual([]);
    expect(screen.getByRole('heading', { name: /^本地匹配/ })).toBeTruthy();
    expect(screen.getByRole('button', { name: '查看 OBS Studio 详情' })).toBeTruthy();
    expect(screen.queryByText('看懂项目与更新')).toBeNull();
    type('OBS Studio');
    expect(screen.queryByRole('heading', { name: /^本地匹配/ })).toBeNull();
    expect(screen.getByText('看懂项目与更新')).toBeTruthy();
  });

  it('does not submit on Shift+Enter or during a composition', async () => {
    show();
    type('screen recorder');
    fireEvent.keyDown(screen.getByLabelText('描述需求'), { key: 'Enter', shiftKey: true });
    fireEvent.keyDown(screen.getByLabelText('描述需求'), { key: 'Enter', keyCode: 229 });
    await act(async () => {});
    expect(host().calls).toEqual([]);
  });
});
