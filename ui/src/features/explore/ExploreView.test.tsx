import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { listCatalog } from '../../shared/catalog';
import type { Actions, ViewInputs } from '../../shell/slots';
import { ExploreView } from './ExploreView';

const mac = { macos: { file: true } };
const app = (fullName: string, title: string, stars = 0) => ({
  fullName,
  name: fullName.split('/')[1],
  title,
  summary: '',
  stars,
  topics: [],
  localCategory: 'system',
  downloads: mac,
});
const actions = (changes: Partial<Actions> = {}): Actions => ({
  platform: 'macos',
  saved: new Set(),
  installed: {},
  updates: new Set(),
  busy: new Set(),
  open: vi.fn(),
  save: vi.fn(),
  ...changes,
});

function view(apps: ReturnType<typeof app>[], changes: Partial<ViewInputs['explore']> = {}) {
  const items = listCatalog(apps, 'macos');
  const inputs: ViewInputs['explore'] = {
    listings: {},
    shelf: 'picks',
    select: vi.fn(),
    items,
    index: new Map(items.map((item) => [item.fullName, item])),
    actions: actions(),
    go: vi.fn(),
    monthly: { data: { checked: 0, issues: [] }, icons: {} },
    ...changes,
  };
  render(<ExploreView {...inputs} />);
  return inputs;
}
afterEach(cleanup);

describe('ExploreView', () => {
  it('steps through the editor picks, wrapping backwards from the first', () => {
    view([app('lively-community/lively', 'Lively'), app('microsoft/PowerToys', 'PowerToys'), app('qier222/YesPlayMusic', 'YesPlayMusic')]);
    const carousel = screen.getByRole('region', { name: '编辑推荐' });
    expect(carousel.getAttribute('aria-roledescription')).toBe('轮播图');
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Lively');
    fireEvent.click(screen.getByRole('button', { name: '上一项推荐' }));
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('YesPlayMusic');
    fireEvent.click(screen.getByRole('button', { name: '展示 PowerToys' }));
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('PowerToys');
    expect(screen.getByRole('button', { name: '展示 PowerToys' }).getAttribute('aria-current')).toBe('true');
  });

  it('shows a single pick without steps, and no carousel without picks', () => {
    view([app('microsoft/PowerToys', 'PowerToys')]);
    expect(screen.queryByRole('button', { name: '下一项推荐' })).toBeNull();
    cleanup();
    view([app('a/b', 'B')]);
    expect(screen.queryByRole('region', { name: '编辑推荐' })).toBeNull();
  });

  it('shows the Mac picks first, skips the unlisted and offers all from the seventh', () => {
    const picks = ['iina/iina', 'p0deje/Maccy', 'exelban/stats', 'utmapp/UTM', 'pqrs-org/Karabiner-Elements', 'CodeEditApp/CodeEdit'];
    const inputs = view([app('marktext/marktext', 'MarkText'), ...picks.map((name) => app(name, name.split('/')[1]))]);
    const titles = [...document.querySelectorAll('.recommend .tile-title')].map((title) => title.textContent);
    expect(titles).toEqual(['IINA', 'Maccy', 'stats', 'UTM', 'Karabiner-Elements', 'CodeEdit']);
    fireEvent.click(screen.getByRole('button', { name: '查看全部精选应用' }));
    expect(inputs.go).toHaveBeenCalledWith('picks');
  });

  it('labels tile buttons by state and opens an update with the download section focused', () => {
    const open = vi.fn();
    view([app('iina/iina', 'IINA'), app('p0deje/Maccy', 'Maccy')], {
      actions: actions({ open, installed: { 'iina/iina': '1.0', 'p0deje/Maccy': '2.0' }, updates: new Set(['p0deje/Maccy']) }),
    });
    fireEvent.click(screen.getAllByRole('button', { name: 'IINA 已安装' })[0]);
    fireEvent.click(screen.getAllByRole('button', { name: 'Maccy 更新' })[0]);
    expect(open.mock.calls.map(([item, focus]) => [item.fullName, focus])).toEqual([
      ['iina/iina', false],
      ['p0deje/Maccy', true],
    ]);
  });

  it('says so when the selected shelf is empty', () => {
    view([app('a/b', 'B')], { shelf: 'essentials' });
    expect(screen.getByText('当前平台暂无此类推荐。')).toBeTruthy();
  });
});
