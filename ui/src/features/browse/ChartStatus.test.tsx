import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { listCatalog } from '../../shared/catalog';
import type { ChartState } from '../../shared/chart';
import type { Charts } from '../../shell/types';
import { ChartStatus } from './ChartStatus';

const now = Date.parse('2027-01-01T00:00:00Z') / 1000;
const items = listCatalog(
  Array.from({ length: 500 }, (_, at) => ({
    fullName: `o/a${at}`,
    stars: 0,
    topics: [],
    localCategory: 'other',
    downloads: { macos: { file: true } },
  })),
  'macos',
);
const state = (data: Partial<Charts>, changes: Partial<ChartState> = {}): ChartState => ({
  data: { entries: {}, checked: 0, next: 0, warning: '', ...data },
  busy: false,
  error: '',
  refresh: vi.fn(),
  ...changes,
});
const button = () => screen.getByRole('button', { name: '刷新热榜' });

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(now * 1000);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('ChartStatus', () => {
  it('counts the last run and the coverage', () => {
    const entries: Charts['entries'] = {};
    for (let at = 0; at < 300; at++) entries[`o/a${at}`] = { stars: 1, pushedAt: '', at: at < 120 ? now - 60 : now - 9000 };
    render(<ChartStatus chart={state({ entries, checked: now - 60 })} items={items} />);
    expect(screen.getByRole('status').textContent).toMatch(/^上次更新 .+ · 本轮 120 个，已覆盖 300\/500$/);
  });

  it.each([
    [state({}), '按目录星标排序'],
    [state({ warning: '网络未连接，保留上次数据' }), '网络未连接，保留上次数据'],
    [state({ warning: 'w' }, { error: '刷新失败，已保留本地排行' }), '刷新失败，已保留本地排行'],
    [state({}, { busy: true }), '正在更新 GitHub 星标…'],
  ])('reads %#', (chart, line) => {
    render(<ChartStatus chart={chart} items={items} />);
    expect(screen.getByRole('status').textContent).toBe(line);
  });

  it('cools down until next and then enables itself', () => {
    render(<ChartStatus chart={state({ checked: now, next: now + 65 })} items={items} />);
    expect(button().hasAttribute('disabled')).toBe(true);
    expect(button().getAttribute('title')).toBe('为避免 GitHub 限流，稍后可再次刷新');
    act(() => vi.advanceTimersByTime(65_000 + 100));
    expect(button().hasAttribute('disabled')).toBe(false);
    expect(button().getAttribute('title')).toBe('从 GitHub 更新星标');
  });

  it('stays cooling without spinning for a next at the 64-bit limit', () => {
    render(<ChartStatus chart={state({ next: 9223372036854775807 })} items={items} />);
    act(() => vi.advanceTimersByTime(10 * 2 ** 31));
    expect(button().hasAttribute('disabled')).toBe(true);
    expect(vi.getTimerCount()).toBe(1);
  });
});
