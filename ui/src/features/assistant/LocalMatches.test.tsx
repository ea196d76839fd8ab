import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { defaultSettings } from '../../shared/assistant/modelSettings';
import { searchInput } from '../../shared/assistant/searchInput';
import { listCatalog } from '../../shared/catalog';
import { useFakeBridge } from '../../shell/useFakeBridge';
import { assistantState, shellActions } from '../../shell/testData';
import { LocalMatches } from './LocalMatches';

const app = (fullName: string, title: string, summary: string, stars: number, license = '') => ({
  fullName,
  name: fullName.split('/')[1],
  title,
  summary,
  stars,
  license,
  topics: [],
  localCategory: 'other',
  downloads: { macos: { file: true } },
});

const items = listCatalog(
  [
    app('rustdesk/rustdesk', 'RustDesk', '远程桌面和远程协助工具', 600, 'AGPL-3.0'),
    app('wulkano/Kap', 'Kap', '把屏幕录制成视频和 GIF', 400),
    app('ShareX/ShareX', 'ShareX', '截图与录屏，自动上传', 300),
  ],
  'macos',
);

const offline = assistantState();
const custom = { ...defaultSettings('custom'), apiKey: 'sk-local', endpoint: 'https://ai.example/v1/chat/completions' };

const host = useFakeBridge();

const press = (name: string) => act(async () => fireEvent.click(screen.getByRole('button', { name })));
const reasons = () => screen.getAllByRole('listitem').map((row) => row.querySelector('.local-reason')?.textContent);

describe('LocalMatches', () => {
  it('lists the matches with their reasons, opens and saves them', () => {
    const actions = shellActions({ saved: new Set(['ShareX/ShareX']), open: vi.fn(), save: vi.fn() });
    render(<LocalMatches query="录屏" items={items} actions={actions} assistant={offline} />);
    expect(screen.getByRole('heading', { name: '本地匹配 2 款' })).toBeTruthy();
    expect(screen.getByText('macOS · 当前目录')).toBeTruthy();
    const rows = screen.getAllByRole('listitem');
    const opens = rows.map((row) => within(row).getByRole('button', { name: /^查看 .* 详情$/ }));
    expect(opens.map((button) => button.getAttribute('aria-label'))).toEqual(['查看 Kap 详情', '查看 ShareX 详情']);
    expect(rows[0].querySelector('.local-open')?.textContent).toMatch(/Kapwulkano\/Kap$/);
    expect(within(rows[0]).getByText('把屏幕录制成视频和 GIF')).toBeTruthy();
    expect(screen.getByRole('button', { name: '收藏 Kap' }).getAttribute('aria-pressed')).toBe('false');
    expect(screen.getByRole('button', { name: '取消收藏 ShareX' }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: '收藏 Kap' }));
    expect(actions.save).toHaveBeenCalledWith(items[1]);
    fireEvent.click(screen.getByRole('button', { name: '查看 ShareX 详情' }));
    fireEvent.click(within(rows[0]).getByRole('button', { name: '查看详情' }));
    expect(actions.open).toHaveBeenNthCalledWith(1, items[2]);
    expect(actions.open).toHaveBeenNthCalledWith(2, items[1]);
  });

  it('gives an option its fit text as the reason', () => {
    render(<LocalMatches query="替代 TeamViewer" items={items} actions={shellActions({ platform: 'windows' })} assistant={offline} />);
    expect(screen.getByRole('heading', { name: '本地匹配 1 款' })).toBeTruthy();
    expect(screen.getByText('Windows · 当前目录')).toBeTruthy();
    expect(screen.getByText('远程协助家人或同事，控制桌面、传输文件，也可自建服务。')).toBeTruthy();
  });

  it.each(['免费', '替代 Notion', '不需要找任何东西'])('says so when nothing matches %j', (query) => {
    render(<LocalMatches query={query} items={items} actions={shellActions()} assistant={offline} />);
    expect(screen.getByRole('heading', { name: '当前目录没有匹配项' })).toBeTruthy();
    expect(screen.getByText('试试更具体的用途，例如“远程协助”或“下载磁力链接”。')).toBeTruthy();
    expect(screen.queryByRole('list')).toBeNull();
  });

  it('offers no review without a model', () => {
    render(<LocalMatches query="录屏" items={items} actions={shellActions()} assistant={offline} />);
    expect(screen.queryByRole('region', { name: 'AI 精选' })).toBeNull();
  });

  it('lets the model pick among the local results, and returns to them', async () => {
    const assistant = assistantState(custom, { revision: 1 });
    const actions = shellActions();
    const { rerender } = render(<LocalMatches query="录屏" items={items} actions={actions} assistant={assistant} />);
    expect(screen.getByRole('region', { name: 'AI 精选' })).toBeTruthy();
    expect(screen.getByRole('heading', { name: '本地匹配 2 款' })).toBeTruthy();

    host().expect('ask_ai', { ok: true, json: JSON.stringify('{"matches":[]}') });
    await press('确认发送并筛选推荐');
    expect(screen.getByRole('alert').textContent).toBe('没有可核对的推荐，已保留原始结果');
    expect(screen.getByRole('heading', { name: '本地匹配 2 款' })).toBeTruthy();

    const answer = '{"matches":[{"id":"ShareX/ShareX","reason":"截图和录屏都能做"},{"id":"rustdesk/rustdesk","reason":"不在结果中"}]}';
    host().expect('ask_ai', { ok: true, json: JSON.stringify(answer) });
    await press('确认发送并筛选推荐');
    expect(host().calls[1].args).toEqual({ request: { ...custom, task: 'search', input: searchInput('录屏', [items[1], items[2]]) } });
    expect(screen.getByRole('heading', { name: 'AI 精选 1 款' })).toBeTruthy();
    expect(screen.getByText('tavelo-free 生成了推荐理由，请在详情中核实。')).toBeTruthy();
    expect(reasons()).toEqual(['截图和录屏都能做']);
    expect(screen.queryByRole('region', { name: 'AI 精选' })).toBeNull();

    // A new actions object keeps the results and so the picks.
    rerender(<LocalMatches query="录屏" items={items} actions={shellActions()} assistant={assistant} />);
    expect(screen.getByRole('heading', { name: 'AI 精选 1 款' })).toBeTruthy();

    await press('查看本地结果');
    expect(screen.getByRole('heading', { name: '本地匹配 2 款' })).toBeTruthy();
    expect(screen.getByText('macOS · 当前目录')).toBeTruthy();
    expect(reasons()).toEqual(['把屏幕录制成视频和 GIF', '截图与录屏，自动上传']);
    expect(screen.queryByRole('region', { name: 'AI 精选' })).toBeNull();

    // Another need has picks of its own to make.
    rerender(<LocalMatches query="截图" items={items} actions={actions} assistant={assistant} />);
    expect(screen.getByRole('heading', { name: '本地匹配 1 款' })).toBeTruthy();
    expect(screen.getByRole('region', { name: 'AI 精选' })).toBeTruthy();
  });
});
