import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { listCatalog, type CatalogItem } from '../../shared/catalog';
import type { ChartState } from '../../shared/chart';
import { remoteWait } from '../../shared/repoSearch';
import { useFakeBridge } from '../../shell/useFakeBridge';
import type { ViewInputs } from '../../shell/slots';
import { shellActions } from '../../shell/testData';
import { ListView } from './ListView';

const items: CatalogItem[] = listCatalog(
  Array.from({ length: 37 }, (_, at) => ({
    fullName: `o/app${at}`,
    name: `app${at}`,
    title: `App ${at}`,
    summary: '剪贴板工具',
    stars: 100 - at,
    topics: [],
    localCategory: 'system',
    downloads: { macos: { file: true } },
  })),
  'macos',
);
const actions = shellActions();
const chart: ChartState = { data: { entries: {}, checked: 0, next: 0, warning: '' }, busy: false, error: '', refresh: () => {} };

function inputs(changes: Partial<ViewInputs['list']>): ViewInputs['list'] {
  return {
    page: 'apps',
    catalog: items,
    compare: () => {},
    listings: {},
    searchFilter: { value: '', set: () => {} },
    chart,
    monthly: { data: { checked: 0, issues: [] }, icons: {} },
    items,
    actions,
    text: '',
    notice: () => {},
    ...changes,
  };
}
const tiles = () => document.querySelectorAll('.app-tile').length;
const row = (full_name: string) => ({
  full_name,
  description: null,
  language: null,
  stargazers_count: 1,
  topics: [],
  pushed_at: '',
  archived: false,
});

const host = useFakeBridge();
afterEach(() => {
  vi.useRealTimers();
});

describe('ListView', () => {
  it('shows 36 of 37 items and the rest after "加载更多"', () => {
    render(<ListView {...inputs({})} />);
    expect(tiles()).toBe(36);
    fireEvent.click(screen.getByRole('button', { name: '加载更多' }));
    expect(tiles()).toBe(37);
    expect(screen.queryByRole('button', { name: '加载更多' })).toBeNull();
  });

  it('offers "收录顺序" and "名称排序" only for monthly projects and leaves "recent" for them', () => {
    render(<ListView {...inputs({})} />);
    const order = screen.getByRole('combobox', { name: '排序' }) as HTMLSelectElement;
    fireEvent.change(order, { target: { value: 'recent' } });
    fireEvent.change(screen.getByRole('combobox', { name: '目录来源' }), { target: { value: 'projects' } });
    expect([...order.options].map((option) => option.textContent)).toEqual(['收录顺序', '名称排序']);
    expect(order.value).toBe('stars');
  });

  it('puts code-host rows that are catalog items in the local list', async () => {
    vi.useFakeTimers();
    const rows = Array.from({ length: 8 }, (_, at) => row(`O/APP${at}`));
    host().expect('find_repositories', { ok: true, json: JSON.stringify(rows) });
    render(<ListView {...inputs({ page: 'search', text: 'zzqq', items: [] })} />);
    expect(screen.getByText('正在搜索 GitHub…')).toBeTruthy();
    await act(async () => vi.advanceTimersByTime(remoteWait));
    expect(tiles()).toBe(8);
    expect(screen.queryByText('GitHub 公开仓库')).toBeNull();
    expect(screen.queryByRole('button', { name: /在 GitHub 网页查看更多/ })).toBeNull();
  });

  it('shows the failure with a retry and the empty state for the search', async () => {
    vi.useFakeTimers();
    host().expect('find_repositories', { ok: false, error: '无法连接 GitHub，请检查网络后重试' });
    render(<ListView {...inputs({ page: 'search', text: 'zzqq', items: [] })} />);
    await act(async () => vi.advanceTimersByTime(remoteWait));
    expect(screen.getByText('无法连接 GitHub，请检查网络后重试')).toBeTruthy();
    expect(screen.getByRole('heading', { name: '本地目录没有匹配的项目' })).toBeTruthy();
    host().expect('find_repositories', { ok: true, json: JSON.stringify([row('x/y')]) });
    fireEvent.click(screen.getByRole('button', { name: '重试' }));
    await act(async () => vi.advanceTimersByTime(remoteWait));
    expect(screen.getByText('GitHub 公开仓库')).toBeTruthy();
  });
});
