import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Inventory } from '../../shell/software/types';
import { findUpdates } from '../../shell/software/updates';
import { catalogItems, shellActions } from '../../shell/testData';
import { LibraryView, type LibraryProps } from './LibraryView';

afterEach(cleanup);

const [iina, rect, maccy, hand, beta, blank, absent] = catalogItems([
  { fullName: 'iina/iina', title: 'IINA', version: '1.4.0' },
  { fullName: 'rxhanson/Rectangle', title: 'Rectangle', version: '0.80' },
  { fullName: 'p0deje/Maccy', title: 'Maccy', version: '2.0' },
  { fullName: 'owner/HandMade', title: 'HandMade', version: '3.0' },
  { fullName: 'owner/Beta', title: 'Beta', version: '1.0' },
  { fullName: 'owner/Blank', title: 'Blank', version: '1.0' },
  { fullName: 'owner/Absent', title: 'Absent', version: '1.0' },
]);
const items = [iina, rect, maccy, hand, beta, blank, absent];

const inventory: Inventory = {
  versions: { 'iina/iina': '1.3.5', 'rxhanson/Rectangle': '0.79', 'p0deje/Maccy': '2.0', 'owner/HandMade': '2.0', 'owner/Beta': '1.1-beta', 'owner/Blank': '' },
  managed: ['iina/iina', 'rxhanson/Rectangle', 'p0deje/Maccy'],
  history: [
    { id: 2, repo: 'gone/Away', operation: 'uninstall', version: '', error: '', created: 1767139200 },
    { id: 1, repo: 'iina/iina', operation: 'upgrade', version: '1.3.0', error: 'Homebrew 未完成操作，请检查网络及安装权限。手动安装的应用请下载新版更新。', created: 1767139100 },
  ],
};

function setup(overrides: Partial<LibraryProps> & { ignored?: Record<string, string>; busy?: string[] } = {}) {
  const { ignored = {}, busy = [], ...rest } = overrides;
  const calls = { open: vi.fn(), scan: vi.fn(), browse: vi.fn(), manage: vi.fn(), toggleReminder: vi.fn(), ignore: vi.fn() };
  const props = (fields: Partial<LibraryProps> = {}): LibraryProps => {
    const shown = fields.inventory ?? rest.inventory ?? inventory;
    return {
      items,
      index: new Map(items.map((item) => [item.fullName, item])),
      actions: shellActions({
        installed: shown.versions,
        updates: findUpdates(items, shown.versions, ignored),
        busy: new Set(busy),
        open: calls.open,
      }),
      scanning: false,
      scan: calls.scan,
      browse: calls.browse,
      installing: '',
      inventory: shown,
      checked: '',
      date: '2026/12/30 08:00',
      packages: { 'iina/iina': 'iina', 'rxhanson/Rectangle': 'rectangle' },
      manage: calls.manage,
      remind: true,
      toggleReminder: calls.toggleReminder,
      ignore: calls.ignore,
      ...rest,
      ...fields,
    };
  };
  const first = props();
  const view = render(<LibraryView {...first} />);
  return { props: first, rerender: (fields: Partial<LibraryProps>) => view.rerender(<LibraryView {...props(fields)} />) };
}

const row = (title: string) => screen.getByRole('listitem', { name: title });

describe('LibraryView rows', () => {
  it('shows each installed item with its state, meta line and actions', () => {
    setup();
    expect(screen.getAllByRole('listitem').map((li) => li.getAttribute('aria-label'))).toEqual([
      'IINA', 'Rectangle', 'Maccy', 'HandMade', 'Beta', 'Blank',
    ]);
    const manual = within(row('HandMade'));
    expect(manual.getByText('可更新')).toBeTruthy();
    expect(manual.getByText('手动管理 · 2.0 → 3.0')).toBeTruthy();
    expect(manual.getByRole('button', { name: '忽略此版' })).toBeTruthy();
    expect(manual.getByRole('button', { name: '手动更新' })).toBeTruthy();
    expect(manual.queryByRole('checkbox')).toBeNull();
    expect(within(row('Maccy')).getByText('与目录一致')).toBeTruthy();
    expect(within(row('Maccy')).getByRole('button', { name: '查看详情' })).toBeTruthy();
    expect(within(row('Beta')).getByText('待核对')).toBeTruthy();
    expect(within(row('Beta')).getByText('手动管理 · 1.1-beta · 目录 1.0')).toBeTruthy();
    expect(within(row('Blank')).getByText('手动管理 · 版本未知 · 目录 1.0')).toBeTruthy();
    expect(within(row('IINA')).getByRole('checkbox', { name: '选择 IINA' })).toBeTruthy();
    expect(screen.getByRole('status').textContent).toBe('本地目录 · 2026/12/30 08:00');
    expect(screen.getByRole('button', { name: '已安装 6' })).toBeTruthy();
    expect(screen.getByRole('button', { name: '可更新 3' })).toBeTruthy();
  });

  it('offers no "更新所选" when no row is selectable', () => {
    setup({ inventory: { ...inventory, managed: [] } });
    expect(screen.queryByRole('button', { name: /更新所选/ })).toBeNull();
    expect(screen.queryAllByRole('checkbox')).toEqual([]);
  });

  it('gives a row with a running download no checkbox and a disabled uninstall button', () => {
    setup({ busy: ['iina/iina'] });
    expect(within(row('IINA')).queryByRole('checkbox')).toBeNull();
    expect((screen.getByRole('button', { name: '卸载 IINA' }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: '卸载 Rectangle' }) as HTMLButtonElement).disabled).toBe(false);
  });

  it('ignores the catalog version and restores reminders', () => {
    const view = setup();
    fireEvent.click(within(row('IINA')).getByRole('button', { name: '忽略此版' }));
    expect(view.props.ignore).toHaveBeenCalledWith('iina/iina', '1.4.0');

    const ignoring = setup({ ignored: { 'iina/iina': '1.4.0' } });
    const ignored = within(screen.getAllByRole('listitem', { name: 'IINA' }).at(-1)!);
    expect(ignored.getByText('已忽略')).toBeTruthy();
    expect(ignored.queryByRole('checkbox')).toBeNull();
    fireEvent.click(ignored.getByRole('button', { name: '恢复提醒' }));
    expect(ignoring.props.ignore).toHaveBeenCalledWith('iina/iina', undefined);
    expect(screen.getByRole('button', { name: '可更新 2' })).toBeTruthy();
  });

  it('filters by the query, keeps the counts and empties the selection on typing and tab changes', () => {
    setup();
    const pick = () => fireEvent.click(screen.getByRole('checkbox', { name: '选择 IINA' }));
    pick();
    expect(screen.getByRole('button', { name: '更新所选 (1)' })).toBeTruthy();
    fireEvent.change(screen.getByRole('searchbox', { name: '搜索软件库' }), { target: { value: 'ii' } });
    expect(screen.getAllByRole('listitem').map((li) => li.getAttribute('aria-label'))).toEqual(['IINA']);
    expect(screen.getByRole('button', { name: '已安装 6' })).toBeTruthy();
    expect((screen.getByRole('checkbox', { name: '选择 IINA' }) as HTMLInputElement).checked).toBe(false);
    pick();
    fireEvent.click(screen.getByRole('button', { name: '可更新 3' }));
    expect((screen.getByRole('checkbox', { name: '选择 IINA' }) as HTMLInputElement).checked).toBe(false);
    fireEvent.change(screen.getByRole('searchbox', { name: '搜索软件库' }), { target: { value: 'zzz' } });
    expect(screen.getByRole('heading', { name: '没有匹配的应用' })).toBeTruthy();
  });

  it('locks the controls while scanning and shows the running operation', () => {
    setup({ scanning: true, installing: 'iina/iina' });
    expect(screen.getAllByRole('status').map((line) => line.textContent)).toEqual(['正在处理 IINA', '正在检查…']);
    expect((screen.getByRole('button', { name: '检查中' }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('checkbox', { name: '选择 IINA' }) as HTMLInputElement).disabled).toBe(true);
  });
});

describe('SoftwareConfirm', () => {
  it('confirms a batch upgrade with its fixed lines', () => {
    const view = setup();
    fireEvent.click(screen.getByRole('checkbox', { name: '选择 Rectangle' }));
    fireEvent.click(screen.getByRole('checkbox', { name: '选择 IINA' }));
    fireEvent.click(screen.getByRole('button', { name: '更新所选 (2)' }));
    const dialog = within(screen.getByRole('dialog', { name: '确认更新 2 款应用？' }));
    expect(dialog.getByText('rectangle')).toBeTruthy();
    expect(dialog.getByText('1.3.5 → 1.4.0')).toBeTruthy();
    expect(document.activeElement).toBe(dialog.getByRole('button', { name: '取消' }));
    fireEvent.click(dialog.getByRole('button', { name: '确认更新' }));
    expect(view.props.manage).toHaveBeenCalledWith([iina, rect], 'upgrade');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('button', { name: '更新所选' })).toBeTruthy();
  });

  it('opens the uninstall entry of one item, and Escape or a new inventory closes it', () => {
    const view = setup();
    fireEvent.click(screen.getByRole('button', { name: '卸载 Maccy' }));
    const dialog = screen.getByRole('dialog', { name: '前往卸载 Maccy？' });
    expect(within(dialog).getByText('将在访达中选中应用。请自行核对后移至废纸篓，Tavelo 不会删除文件。')).toBeTruthy();
    fireEvent.keyDown(dialog, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: '卸载 Maccy' }));
    view.rerender({ inventory: { ...inventory } });
    expect(screen.queryByRole('dialog')).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: '卸载 Maccy' }));
    fireEvent.click(screen.getByRole('button', { name: '在访达中显示' }));
    expect(view.props.manage).toHaveBeenCalledWith([maccy], 'uninstall');
  });
});

describe('LibraryView history', () => {
  it('shows each record with its outcome, and a removed project by name without an icon', () => {
    setup();
    fireEvent.click(screen.getByRole('button', { name: '操作历史' }));
    const rows = screen.getAllByRole('listitem');
    expect(within(rows[0]).getByText('gone/Away')).toBeTruthy();
    expect(within(rows[0]).getByText('已打开卸载入口')).toBeTruthy();
    expect(rows[0].querySelector('.project-icon:not(.none)')).toBeNull();
    expect(within(rows[1]).getByText('IINA')).toBeTruthy();
    expect(within(rows[1]).getByText('更新失败').className).toContain('error');
    expect(within(rows[1]).getByText(/ · Homebrew Cask · 原版本 1\.3\.0$/)).toBeTruthy();
    fireEvent.change(screen.getByRole('searchbox', { name: '搜索软件库' }), { target: { value: 'zzz' } });
    expect(screen.getByRole('heading', { name: '没有匹配的操作' })).toBeTruthy();
  });
});
