import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Monthly } from '../../data/types';
import { listCatalog } from '../../shared/catalog';
import type { MonthlyState } from '../../shell/slots';
import { shellActions } from '../../shell/testData';
import { MonthlyView } from './MonthlyView';

const data: Monthly = {
  checked: 0,
  issues: [
    {
      number: 129,
      projects: [
        { repo: 'o/alpha', category: 'C 项目', summary: '目录里的项目' },
        { repo: 'x/newer', category: 'Go 项目', summary: '新一期的项目' },
      ],
    },
    { number: 128, projects: [{ repo: 'y/older', category: 'Rust 项目', summary: '上一期' }] },
  ],
};
const items = listCatalog(
  [{ fullName: 'O/Alpha', name: 'Alpha', title: 'Alpha', summary: '', stars: 0, topics: [], localCategory: 'system', downloads: { macos: { file: true } } }],
  'macos',
);
const actions = shellActions({ open: vi.fn(), save: vi.fn() });

function show(changes: Partial<MonthlyState> = {}) {
  const monthly: MonthlyState = { data, icons: {}, busy: false, warning: '', refresh: vi.fn(), read: vi.fn(), ...changes };
  render(<MonthlyView monthly={monthly} index={new Map(items.map((item) => [item.fullName, item]))} actions={actions} />);
  return monthly;
}

afterEach(cleanup);

describe('MonthlyView', () => {
  it('opens catalog projects in the details and the others in the project dialog', () => {
    const monthly = show();
    expect(screen.getByRole('heading').textContent).toBe('HelloGitHub 每月精选 2');
    fireEvent.click(screen.getByRole('button', { name: '查看应用 Alpha' }));
    expect(actions.open).toHaveBeenCalledWith(items[0]);
    fireEvent.click(screen.getByRole('button', { name: '查看项目 x/newer' }));
    expect(monthly.read).toHaveBeenCalledWith(129, data.issues[0].projects[1]);
    fireEvent.click(screen.getByRole('button', { name: '阅读原文' }));
    expect(monthly.read).toHaveBeenLastCalledWith(129);
  });

  it('filters by category and clears the category when the issue changes', () => {
    show();
    fireEvent.change(screen.getByRole('combobox', { name: '月刊分类' }), { target: { value: 'Go 项目' } });
    expect(screen.getAllByRole('listitem')).toHaveLength(1);
    fireEvent.change(screen.getByRole('combobox', { name: '月刊期号' }), { target: { value: '128' } });
    expect((screen.getByRole('combobox', { name: '月刊分类' }) as HTMLSelectElement).value).toBe('');
    expect(screen.getByRole('button', { name: '查看项目 y/older' })).toBeTruthy();
    expect(screen.getByText('项目来自《HelloGitHub》第 128 期。月刊原文摘录按 CC BY-NC-ND 4.0 授权。')).toBeTruthy();
  });

  it('shows the warning and a disabled spinning link while a refresh runs', () => {
    show({ busy: true, warning: '更新失败，正在显示本地月刊' });
    const link = screen.getByRole('button', { name: '正在刷新…' });
    expect(link.hasAttribute('disabled')).toBe(true);
    expect(screen.getByRole('status').textContent).toBe('更新失败，正在显示本地月刊');
  });
});
