import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AppShell } from './AppShell';
import { FakeBridge } from './fakeBridge';
import { startupPayload, transferRecord } from './testData';
import type { ViewInputs } from './slots';
import type { CatalogApp, Startup } from './types';
import { toastTime } from './useToast';

const app = (fullName: string, title: string): CatalogApp => ({
  fullName,
  name: fullName.split('/')[1],
  title,
  summary: `${title} 的简介`,
  stars: 1,
  topics: [],
  localCategory: 'system',
  downloads: { macos: { file: true } },
});
const catalog = { generatedAt: '2026-12-01T00:00:00.000Z', apps: [app('o/alpha', 'Alpha'), app('o/beta', 'Beta')], platforms: {} };
// A chart that is not due, so the shell sends no refresh at start.
const charts = { entries: {}, checked: 4102444800, next: 0, warning: '' };
// A monthly list checked in the future, so no monthly refresh is due either.
const monthly = { checked: 4102444800, issues: [] };

let host: FakeBridge;
beforeEach(() => {
  localStorage.clear();
  host = new FakeBridge();
  window.__tavelo = host;
});
afterEach(async () => {
  // Every test shows the shell, which ends its subscription when it goes.
  host.expect('plugin:event|unlisten', { ok: true, json: 'null' });
  cleanup();
  await act(async () => {});
  expect(host.unexpected).toEqual([]);
  expect(host.pending).toBe(0);
  vi.useRealTimers();
  delete window.__tavelo;
  window.location.hash = '';
});

const inventory = { ok: true as const, json: JSON.stringify({ versions: {}, managed: [], history: [] }) };

// The shell scans the installed software, subscribes to transfers and checks for an update.
async function start(changes: Partial<Startup> = {}) {
  host.expect('installed', inventory);
  host.expect('plugin:event|listen', { ok: true, json: '1' });
  host.expect('check_update', { ok: false, error: 'Command check_update not found' });
  const view = render(<AppShell payload={startupPayload({ catalog, charts, monthly, ...changes })} />);
  await act(async () => {});
  return view;
}
const toastText = () => document.querySelector('.toast')?.textContent ?? '';

describe('AppShell', () => {
  it('sends one sync for a double click and tells when the catalog is current', async () => {
    await start();
    let answer: (value: { ok: true; json: string }) => void = () => {};
    host.expect('sync_catalog', () => new Promise((resolve) => (answer = resolve)));
    host.expect('installed', inventory);
    const button = screen.getByRole('button', { name: '同步目录' });
    fireEvent.click(button);
    fireEvent.click(button);
    expect(host.calls.filter((call) => call.name === 'sync_catalog')).toHaveLength(1);
    expect(button.hasAttribute('disabled')).toBe(true);
    expect(button.textContent).toBe('同步中…');
    await act(async () => answer({ ok: true, json: JSON.stringify({ ...catalog, platforms: {} }) }));
    expect(toastText()).toBe('应用目录已是最新');
    expect(button.hasAttribute('disabled')).toBe(false);
  });

  it('keeps the catalog when the sync fails and says why', async () => {
    await start();
    host.expect('sync_catalog', { ok: false, error: '远端目录时间较早，已保留本地版本' });
    host.expect('installed', inventory);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '同步目录' })));
    expect(toastText()).toBe('同步失败，继续使用本地目录。远端目录时间较早，已保留本地版本');
  });

  it('shows only the newer of two toasts, for its full time', async () => {
    vi.useFakeTimers();
    await start();
    const listen = host.calls.find((call) => call.name === 'plugin:event|listen')!.args.handler as number;
    act(() => host.deliver(listen, JSON.stringify(transferRecord({ status: 'complete', name: 'a.dmg' }))));
    expect(toastText()).toBe('下载完成 · a.dmg');
    act(() => vi.advanceTimersByTime(toastTime - 1000));
    act(() => host.deliver(listen, JSON.stringify(transferRecord({ id: 2, status: 'failed', name: 'b.dmg' }))));
    expect(toastText()).toBe('下载失败 · b.dmg');
    act(() => vi.advanceTimersByTime(toastTime - 1));
    expect(toastText()).toBe('下载失败 · b.dmg');
    act(() => vi.advanceTimersByTime(1));
    expect(toastText()).toBe('');
  });

  it('counts busy repositories on the downloads badge', async () => {
    await start({
      history: [
        transferRecord({ id: 3, repo: 'o/alpha', status: 'downloading' }),
        transferRecord({ id: 2, repo: 'o/alpha', status: 'queued' }),
        transferRecord({ id: 1, repo: 'o/beta', status: 'paused' }),
      ],
    });
    expect(screen.getByRole('button', { name: '下载中心' }).querySelector('.badge')?.textContent).toBe('1');
  });

  it('focuses the search on Command+K or Ctrl+K, but not while a dialog is open or text is composed', async () => {
    await start();
    const field = screen.getByRole('combobox', { name: '搜索应用' });
    fireEvent.keyDown(window, { key: 'k', metaKey: true, keyCode: 229 });
    expect(document.activeElement).not.toBe(field);
    const dialog = document.createElement('dialog');
    dialog.setAttribute('open', '');
    document.body.append(dialog);
    fireEvent.keyDown(window, { key: 'K', metaKey: true });
    expect(document.activeElement).not.toBe(field);
    dialog.remove();
    fireEvent.keyDown(window, { key: 'K', ctrlKey: true });
    expect(document.activeElement).toBe(field);
  });

  it('empties the search on Escape even when the field is not focused', async () => {
    await start();
    const field = screen.getByRole('combobox', { name: '搜索应用' }) as HTMLInputElement;
    fireEvent.change(field, { target: { value: 'alpha' } });
    field.blur();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(field.value).toBe('');
  });

  it('rewrites a stored theme it does not know as "system"', async () => {
    localStorage.setItem('tavelo.theme', 'Dark');
    await start();
    expect(localStorage.getItem('tavelo.theme')).toBe('system');
    expect(document.documentElement.dataset.theme).toBe('light');
  });

  it('gives every listed app the same first-seen time on a first start', async () => {
    await start();
    const stored = JSON.parse(localStorage.getItem('tavelo.listings.macos')!);
    expect(Object.keys(stored)).toEqual(['o/alpha', 'o/beta']);
    expect(stored['o/alpha']).toBe(stored['o/beta']);
  });

  it('sends the stored spelling when a favourite is removed', async () => {
    // A view that shows the saved mark of the first item and toggles it.
    function Probe({ items, actions }: ViewInputs['explore']) {
      const saved = actions.saved.has(items[0].fullName);
      return (
        <button type="button" aria-pressed={saved} onClick={() => actions.save(items[0])}>
          toggle
        </button>
      );
    }
    host.expect('installed', inventory);
    host.expect('plugin:event|listen', { ok: true, json: '1' });
    host.expect('check_update', { ok: false, error: 'Command check_update not found' });
    render(<AppShell payload={startupPayload({ catalog, charts, monthly, saved: ['O/Alpha'] })} slots={{ views: { explore: Probe } }} />);
    await act(async () => {});
    const toggle = screen.getByRole('button', { name: 'toggle' });
    expect(toggle.getAttribute('aria-pressed')).toBe('true');
    host.expect('favorite', { ok: true, json: '[]' });
    await act(async () => fireEvent.click(toggle));
    expect(host.calls.at(-1)).toEqual({ name: 'favorite', args: { repo: 'O/Alpha', saved: false } });
    expect(toggle.getAttribute('aria-pressed')).toBe('false');
    expect(toastText()).toBe('已取消收藏 Alpha');

    host.expect('favorite', { ok: false, error: '目录中没有该项目' });
    await act(async () => fireEvent.click(toggle));
    expect(host.calls.at(-1)).toEqual({ name: 'favorite', args: { repo: 'o/alpha', saved: true } });
    expect(toggle.getAttribute('aria-pressed')).toBe('false');
    expect(toastText()).toBe('目录中没有该项目');
  });

  it('badges the updates while reminders are on and an available self-update', async () => {
    localStorage.setItem('tavelo.software.macos', JSON.stringify({ ignored: {}, remind: false }));
    const versioned = { ...catalog, apps: [{ ...app('o/alpha', 'Alpha'), version: '2.0' }, { ...app('o/beta', 'Beta'), version: '1.0' }] };
    host.expect('installed', { ok: true, json: JSON.stringify({ versions: { 'o/alpha': '1.0', 'o/beta': '1.0' }, managed: [], history: [] }) });
    host.expect('plugin:event|listen', { ok: true, json: '1' });
    const release = { version: '0.7.0', target: 'macos-x64', file: 'Tavelo-0.7.0-macos-x64.dmg', size: 1, sha256: 'ab'.repeat(32), publishedAt: '', notes: '' };
    host.expect('check_update', { ok: true, json: JSON.stringify({ source: 'github', available: true, release }) });
    function Probe({ actions }: ViewInputs['explore']) {
      return <p>{[...actions.updates].join(',')}</p>;
    }
    render(<AppShell payload={startupPayload({ catalog: versioned, charts, monthly })} slots={{ views: { explore: Probe } }} />);
    await act(async () => {});
    const badge = (name: string) => screen.getByRole('button', { name }).querySelector('.badge')?.textContent;
    expect(screen.getByText('o/alpha')).toBeTruthy();
    expect(badge('软件库')).toBeUndefined();
    expect(badge('设置')).toBe('1');
    localStorage.clear();
  });

  it('runs the scan that ends a sync while the sync is still marked', async () => {
    await start();
    let scanned: (value: { ok: true; json: string }) => void = () => {};
    host.expect('sync_catalog', { ok: true, json: JSON.stringify(catalog) });
    host.expect('installed', () => new Promise((resolve) => (scanned = resolve)));
    const button = screen.getByRole('button', { name: '同步目录' });
    await act(async () => fireEvent.click(button));
    expect(host.calls.at(-1)?.name).toBe('installed');
    expect(button.hasAttribute('disabled')).toBe(true);
    fireEvent.click(button);
    await act(async () => scanned(inventory));
    expect(button.hasAttribute('disabled')).toBe(false);
    expect(host.calls.filter((call) => call.name === 'sync_catalog')).toHaveLength(1);
  });
});
