import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useFakeBridge } from '../../shell/useFakeBridge';
import { catalogItems, shellActions } from '../../shell/testData';
import { SavedView } from './SavedView';

const host = useFakeBridge();

const items = catalogItems([
  { fullName: 'iina/iina', title: 'IINA' },
  { fullName: 'rustdesk/rustdesk', title: 'RustDesk' },
  { fullName: 'p0deje/Maccy', title: 'Maccy' },
  { fullName: 'monthly/tool', title: '月刊工具', projectIssue: 120 },
]);
const platforms: Record<string, ('macos' | 'windows')[]> = { 'iina/iina': ['macos'], 'rustdesk/rustdesk': ['windows', 'macos'], 'p0deje/Maccy': ['macos'] };
const work = { id: 1, name: 'Work', repos: ['IINA/iina', 'rustdesk/rustdesk', 'monthly/tool', 'gone/away'] };
const home = { id: 4, name: '家用', repos: [] };
const ok = (value: unknown) => ({ ok: true as const, json: JSON.stringify(value) });

async function show(lists: unknown = [work, home], saved = ['p0deje/maccy', 'missing/one', 'iina/iina']) {
  host().expect('get_setup_lists', typeof lists === 'string' ? { ok: false, error: lists } : ok(lists));
  const notice = vi.fn();
  const browse = vi.fn();
  const open = vi.fn();
  render(<SavedView items={items} platforms={platforms} actions={shellActions({ saved: new Set(saved), open })} browse={browse} notice={notice} />);
  await act(async () => {});
  return { notice, browse, open };
}

const button = (name: string | RegExp) => screen.getByRole('button', { name }) as HTMLButtonElement;
const importFile = async (text: string | Uint8Array, name = 'Tavelo-Work.json') => {
  const file = new File([text as BlobPart], name, { type: 'application/json' });
  await act(async () => {
    fireEvent.change(screen.getByLabelText('选择清单文件'), { target: { files: [file] } });
  });
};
const setupFile = (fields: Record<string, unknown>) =>
  JSON.stringify({ format: 'tavelo-setup', version: 1, name: 'Work', repos: ['Owner/App', 'owner/app', 'iina/iina'], ...fields });

describe('SavedView', () => {
  it('counts favourites with an item and shows the first list with its coverage', async () => {
    await show();
    expect(button('全部收藏 2')).toBeTruthy();
    fireEvent.click(button('装机清单 2'));
    expect((screen.getByRole('combobox', { name: '切换清单' }) as HTMLSelectElement).value).toBe('1');
    const summary = screen.getByText(/^本机 macOS/).parentElement!;
    expect(summary.textContent).toBe('本机 macOS 2 项可用换到 Windows 1 项可用1 项需检查安装包1 项未收录');
    const rows = screen.getAllByRole('row').slice(1);
    expect(rows.map((row) => row.querySelector('strong')?.textContent)).toEqual(['IINA', 'RustDesk', '月刊工具', 'away']);
    expect(within(rows[2]).getByText('详情中检查')).toBeTruthy();
    expect(within(rows[3]).getByText('目录未收录')).toBeTruthy();
    expect(within(rows[0]).getAllByText(/可用|未提供/).map((mark) => mark.textContent)).toEqual(['可用', '未提供']);
    expect(screen.getByRole('button', { name: '查看 IINA' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: '查看 away' })).toBeNull();
  });

  it('shows a failed load and keeps both buttons disabled', async () => {
    await show('无法读取清单内容');
    expect(screen.getByRole('alert').textContent).toBe('读取清单失败，请重新打开我的收藏。无法读取清单内容');
    expect(button('导入清单').disabled).toBe(true);
    expect(button('新建清单').disabled).toBe(true);
    fireEvent.click(button('装机清单'));
    expect(screen.queryByText('正在读取清单…')).toBeNull();
  });

  it.each([
    ['not JSON', '{', '文件不是有效的 JSON，请选择 Tavelo 导出的清单'],
    ['another format', setupFile({ format: 'Tavelo-Setup' }), '清单格式或版本不受支持'],
    ['a bad identifier', setupFile({ repos: ['a b/c'] }), '清单中有无效的项目标识'],
    ['invalid UTF-8', new Uint8Array([0x7b, 0xff, 0x7d]), '无法读取文件，请选择 UTF-8 编码的 JSON 清单'],
  ])('refuses %s: no editor, nothing sent', async (_, content, sentence) => {
    await show();
    await importFile(content);
    expect(screen.getByRole('alert').textContent).toBe(`未导入。${sentence}`);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(host().calls.map((call) => call.name)).toEqual(['get_setup_lists']);
  });

  it('previews an import under a free name and saves only the parsed list', async () => {
    const { notice } = await show();
    await importFile(setupFile({}));
    const dialog = within(screen.getByRole('dialog', { name: '导入预览' }));
    expect((dialog.getByRole('textbox', { name: '清单名称' }) as HTMLInputElement).value).toBe('Work (2)');
    expect(dialog.getByText(/^已合并 1 个重复项。确认后将新建清单/)).toBeTruthy();
    host().expect('save_setup_list', ok({ id: 7, name: 'Work (2)', repos: ['Owner/App', 'iina/iina'] }));
    await act(async () => fireEvent.click(dialog.getByRole('button', { name: '确认导入' })));
    expect(host().calls.at(-1)).toEqual({ name: 'save_setup_list', args: { id: null, name: 'Work (2)', repos: ['Owner/App', 'iina/iina'] } });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect((screen.getByRole('combobox', { name: '切换清单' }) as HTMLSelectElement).value).toBe('7');
    expect(notice).toHaveBeenLastCalledWith('清单已保存');
  });

  it('keeps the editor open with the core sentence when saving fails', async () => {
    await show();
    fireEvent.click(button('装机清单 2'));
    fireEvent.click(button('重命名'));
    const dialog = within(screen.getByRole('dialog', { name: '重命名' }));
    const field = dialog.getByRole('textbox', { name: '清单名称' });
    expect(document.activeElement).toBe(field);
    fireEvent.change(field, { target: { value: '家用' } });
    expect(dialog.getByRole('alert').textContent).toBe('已有同名清单，请换个名称');
    expect((dialog.getByRole('button', { name: '保存清单' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(field, { target: { value: 'WORK' } });
    expect(dialog.queryByRole('alert')).toBeNull();
    host().expect('save_setup_list', { ok: false, error: '清单已不存在' });
    await act(async () => fireEvent.click(dialog.getByRole('button', { name: '保存清单' })));
    expect(host().calls.at(-1)?.args).toEqual({ id: 1, name: 'WORK', repos: work.repos });
    expect(dialog.getByRole('alert').textContent).toBe('清单已不存在');
    fireEvent.change(field, { target: { value: 'WORK ' } });
    expect(dialog.queryByRole('alert')).toBeNull();
  });

  it('adds ticked applications after the list’s own, in ticking order', async () => {
    await show();
    fireEvent.click(button('装机清单 2'));
    fireEvent.click(button('添加应用'));
    const dialog = within(screen.getByRole('dialog', { name: '添加应用到「Work」' }));
    const confirm = dialog.getByRole('button', { name: '确认添加' }) as HTMLButtonElement;
    expect(confirm.disabled).toBe(true);
    const present = dialog.getByRole('checkbox', { name: /IINA/ }) as HTMLInputElement;
    expect([present.checked, present.disabled]).toEqual([true, true]);
    expect(dialog.getByText('已在清单')).toBeTruthy();
    fireEvent.click(dialog.getByRole('button', { name: '应用目录' }));
    expect((dialog.getByRole('checkbox', { name: /月刊工具/ }) as HTMLInputElement).disabled).toBe(true);
    fireEvent.click(dialog.getByRole('checkbox', { name: /Maccy/ }));
    expect(dialog.getByText('已选 1 项')).toBeTruthy();
    fireEvent.change(dialog.getByRole('searchbox', { name: '搜索待添加应用' }), { target: { value: 'zzz' } });
    expect(dialog.getByText('没有匹配的应用，请换个关键词。')).toBeTruthy();
    host().expect('save_setup_list', ok({ ...work, repos: [...work.repos, 'p0deje/Maccy'] }));
    await act(async () => fireEvent.click(confirm));
    expect(host().calls.at(-1)?.args).toEqual({ id: 1, name: 'Work', repos: [...work.repos, 'p0deje/Maccy'] });
  });

  it('removes one repository and deletes a list after asking', async () => {
    const { notice } = await show();
    fireEvent.click(button('装机清单 2'));
    fireEvent.click(button('移出 away'));
    let dialog = within(screen.getByRole('dialog', { name: '移出清单？' }));
    expect(dialog.getByText('从「Work」移出 gone/away。收藏与其他清单将保留。')).toBeTruthy();
    expect(document.activeElement).toBe(dialog.getByRole('button', { name: '取消' }));
    host().expect('save_setup_list', ok({ ...work, repos: work.repos.slice(0, 3) }));
    await act(async () => fireEvent.click(dialog.getByRole('button', { name: '确认移出' })));
    expect(host().calls.at(-1)?.args).toEqual({ id: 1, name: 'Work', repos: work.repos.slice(0, 3) });

    fireEvent.click(button('删除清单'));
    dialog = within(screen.getByRole('dialog', { name: '删除清单？' }));
    expect(dialog.getByText('将删除「Work」及其中的 3 条记录。收藏、其他清单和已安装的软件不受影响。')).toBeTruthy();
    host().expect('delete_setup_list', ok(null));
    await act(async () => fireEvent.click(dialog.getByRole('button', { name: '确认删除' })));
    expect(host().calls.at(-1)).toEqual({ name: 'delete_setup_list', args: { id: 1 } });
    expect(notice).toHaveBeenLastCalledWith('清单已删除');
    expect(screen.getByRole('heading', { name: '清单还是空的' })).toBeTruthy();
  });

  it('exports into the download folder and opens it', async () => {
    const { notice } = await show();
    fireEvent.click(button('装机清单 2'));
    host().expect('export_setup_list', ok('/home/u/Downloads/Tavelo/Tavelo-Work.json'));
    await act(async () => fireEvent.click(button('导出清单')));
    expect(host().calls.at(-1)?.args).toEqual({ id: 1 });
    expect(screen.getByText('已导出至 /home/u/Downloads/Tavelo/Tavelo-Work.json')).toBeTruthy();
    host().expect('reveal', { ok: false, error: '无法创建下载目录' });
    await act(async () => fireEvent.click(button('打开文件夹')));
    expect(host().calls.at(-1)).toEqual({ name: 'reveal', args: { id: null } });
    expect(notice).toHaveBeenLastCalledWith('无法创建下载目录');
    fireEvent.click(button('关闭导出提示'));
    expect(screen.queryByText(/已导出至/)).toBeNull();

    host().expect('export_setup_list', { ok: false, error: '无法写入下载目录' });
    await act(async () => fireEvent.click(button('导出清单')));
    expect(screen.getByRole('alert').textContent).toBe('导出失败。无法写入下载目录');
  });

  it('shows the empty states', async () => {
    const { browse } = await show([], []);
    fireEvent.click(button('浏览应用'));
    expect(browse).toHaveBeenCalled();
    fireEvent.click(button('装机清单 0'));
    expect(screen.getByRole('heading', { name: '按用途整理装机清单' })).toBeTruthy();
  });
});
