import { describe, expect, it } from 'vitest';
import { checkInstalled, manageApps, type SoftwareContext } from './runner';
import type { Inventory, Operation } from './types';

const iina = { fullName: 'iina/iina', title: 'IINA', version: '1.4.0' };
const rect = { fullName: 'rxhanson/Rectangle', title: 'Rectangle', version: '0.80' };
const maccy = { fullName: 'p0deje/Maccy', title: 'Maccy', version: '2.0' };

const shown: Inventory = {
  versions: { 'iina/iina': '1.3.5', 'rxhanson/Rectangle': '0.79', 'p0deje/Maccy': '' },
  managed: ['iina/iina', 'rxhanson/Rectangle', 'p0deje/Maccy'],
  history: [],
};

// A recording software context: every command and every change of the markers lands in `log`.
function harness(options: { fail?: Record<string, string>; state?: Partial<ReturnType<SoftwareContext['state']>> } = {}) {
  const log: string[] = [];
  const calls: { name: string; args?: Record<string, unknown> }[] = [];
  const toasts: string[] = [];
  let installing = '';
  const context: SoftwareContext = {
    invoke: async (name, args) => {
      calls.push({ name, args });
      log.push(`send ${name}${args ? ` ${args.repo}` : ''}`);
      const refusal = options.fail?.[String(args?.repo ?? name)];
      if (refusal) throw refusal;
      return name === 'installed' ? shown : null;
    },
    notice: (text) => {
      toasts.push(text);
      log.push(`toast ${text}`);
    },
    state: () => ({
      installing,
      scanning: false,
      syncing: false,
      updateInstalling: false,
      busy: new Set(),
      updates: new Set(['iina/iina', 'rxhanson/Rectangle']),
      inventory: shown,
      ...options.state,
    }),
    setScanning: (scanning) => log.push(`scanning ${scanning}`),
    setInventory: () => log.push('inventory'),
    setChecked: (label) => log.push(`checked ${label}`),
    setInstalling: (repo) => {
      installing = repo;
      log.push(`installing ${repo}`);
    },
  };
  const scan = async () => {
    log.push('scan');
    await Promise.resolve();
    log.push('scanned');
  };
  const run = (items: (typeof iina)[], operation: Operation, closing = scan) => manageApps(context, items, operation, closing);
  return { context, log, calls, toasts, run, installing: () => installing };
}

describe('manageApps', () => {
  it('upgrades in list order with the shown versions, scans, then toasts the summary', async () => {
    const h = harness({ fail: { 'iina/iina': '没有匹配的包管理器记录，请手动更新', 'rxhanson/Rectangle': '未找到 Homebrew' } });
    await h.run([iina, rect], 'upgrade');
    expect(h.calls).toEqual([
      { name: 'manage', args: { repo: 'iina/iina', operation: 'upgrade', version: '1.3.5' } },
      { name: 'manage', args: { repo: 'rxhanson/Rectangle', operation: 'upgrade', version: '0.79' } },
    ]);
    expect(h.log).toEqual([
      'installing iina/iina',
      'send manage iina/iina',
      'installing rxhanson/Rectangle',
      'send manage rxhanson/Rectangle',
      'scan',
      'scanned',
      'toast 更新完成 0 项，失败 2 项 · 可在操作历史查看',
      'installing ',
    ]);
  });

  it.each([
    ['upgrade', [iina], {}, 'IINA 的更新命令已完成'],
    ['install', [iina], {}, 'IINA 的安装命令已完成'],
    ['uninstall', [iina], {}, '已打开卸载入口，操作后请重新检查'],
    ['upgrade', [iina], { 'iina/iina': '安装状态已变化，请重新检查' }, '安装状态已变化，请重新检查'],
    ['upgrade', [iina, rect], { 'iina/iina': '正在处理其他软件，请稍候' }, '更新完成 1 项，失败 1 项 · 可在操作历史查看'],
  ] as const)('%s of %j toasts the outcome', async (operation, items, fail, toast) => {
    const h = harness({ fail });
    await h.run([...items], operation);
    expect(h.calls).toHaveLength(items.length);
    expect(h.toasts).toEqual([toast]);
    expect(h.installing()).toBe('');
  });

  it('sends an empty installed version as text and a missing one as null', async () => {
    const h = harness({ state: { inventory: { ...shown, versions: { 'p0deje/Maccy': '' } } } });
    await h.run([maccy], 'uninstall');
    await h.run([iina], 'install');
    expect(h.calls.map((call) => call.args?.version)).toEqual(['', null]);
  });

  it.each([
    ['two items for uninstall', [iina, rect], 'uninstall', {}, []],
    ['two items for install', [iina, rect], 'install', {}, []],
    ['an empty list', [], 'upgrade', {}, []],
    ['a running operation', [iina], 'upgrade', { installing: 'x/y' }, []],
    ['a scan', [iina], 'upgrade', { scanning: true }, []],
    ['a sync', [iina], 'upgrade', { syncing: true }, []],
    ['an upgrade not in managed', [iina], 'upgrade', { inventory: { ...shown, managed: [] as string[] } }, ['应用状态已变化，请重新选择']],
    ['an upgrade no longer in updates', [iina, rect], 'upgrade', { updates: new Set(['iina/iina']) }, ['应用状态已变化，请重新选择']],
    ['a download begun since', [iina], 'uninstall', { busy: new Set(['iina/iina']) }, ['应用状态已变化，请重新选择']],
    ['the self-update installing', [iina], 'install', { updateInstalling: true }, ['正在安装 Tavelo 更新，请稍候']],
  ] as const)('%s sends nothing', async (_, items, operation, state, toasts) => {
    const h = harness({ state });
    await h.run([...items], operation);
    expect(h.calls).toEqual([]);
    expect(h.toasts).toEqual(toasts);
  });

  it('clears installing when a step throws', async () => {
    const h = harness();
    const failing = () => Promise.reject(new Error('scan broke'));
    await expect(h.run([iina], 'upgrade', failing)).rejects.toThrow('scan broke');
    expect(h.installing()).toBe('');
    expect(h.log.at(-1)).toBe('installing ');
  });
});

describe('checkInstalled', () => {
  it('stores the inventory and labels the scan with the time', async () => {
    const h = harness();
    await checkInstalled(h.context, '已同步目录并检查本机', () => new Date(2026, 0, 2, 9, 5));
    expect(h.log).toEqual(['scanning true', 'send installed', 'inventory', 'checked 已同步目录并检查本机 · 09:05', 'scanning false']);
  });

  it('scans without a label and leaves the line alone', async () => {
    const h = harness();
    await checkInstalled(h.context);
    expect(h.log).toEqual(['scanning true', 'send installed', 'inventory', 'scanning false']);
  });

  it('keeps the inventory on failure, marks the line and toasts the sentence', async () => {
    const h = harness({ fail: { installed: 'Command installed not found' } });
    await checkInstalled(h.context, '已同步目录并检查本机');
    expect(h.log).toEqual([
      'scanning true',
      'send installed',
      'checked 扫描失败，请重新检查',
      'toast Command installed not found',
      'scanning false',
    ]);
  });
});
