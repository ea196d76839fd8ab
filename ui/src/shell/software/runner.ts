import type { CommandName } from '../answers';
import { failureText } from '../commands';
import type { Inventory, Operation, SoftwareItem } from './types';

export type Invoke = (name: CommandName, args?: Record<string, unknown>) => Promise<unknown>;

// What the scan and the Homebrew runner read and change of the shell's state. `state` is read at
// the moment an operation starts.
export interface SoftwareContext {
  invoke: Invoke;
  notice: (text: string) => void;
  state: () => {
    installing: string;
    scanning: boolean;
    syncing: boolean;
    updateInstalling: boolean;
    busy: ReadonlySet<string>;
    updates: ReadonlySet<string>;
    inventory: Inventory;
  };
  setScanning: (scanning: boolean) => void;
  setInventory: (inventory: Inventory) => void;
  setChecked: (label: string) => void;
  setInstalling: (repo: string) => void;
}

const clock = new Intl.DateTimeFormat('zh-CN', { hour: '2-digit', minute: '2-digit', hourCycle: 'h23' });

// Scans the installed software; with a label, the scan line tells its outcome and the time.
export async function checkInstalled(context: SoftwareContext, label?: string, now = () => new Date()) {
  context.setScanning(true);
  try {
    const inventory = (await context.invoke('installed')) as Inventory;
    context.setInventory(inventory);
    if (label) context.setChecked(`${label} · ${clock.format(now())}`);
  } catch (failure) {
    context.setChecked('扫描失败，请重新检查');
    context.notice(failureText(failure));
  } finally {
    context.setScanning(false);
  }
}

// Sends the Homebrew operations one repository at a time, after checking that what the user saw
// still holds, then scans and tells the outcome.
export async function manageApps(
  context: SoftwareContext,
  items: readonly SoftwareItem[],
  operation: Operation,
  scan: () => Promise<void>,
) {
  const state = context.state();
  if (state.installing || state.scanning || state.syncing || items.length === 0) return;
  if (state.updateInstalling) {
    context.notice('正在安装 Tavelo 更新，请稍候');
    return;
  }
  if (operation !== 'upgrade' && items.length !== 1) return;
  const managed = new Set(state.inventory.managed);
  const changed = items.some(
    (item) =>
      state.busy.has(item.fullName) ||
      (operation === 'upgrade' && (!state.updates.has(item.fullName) || !managed.has(item.fullName))),
  );
  if (changed) {
    context.notice('应用状态已变化，请重新选择');
    return;
  }
  const versions = state.inventory.versions;
  try {
    const failures = await runEach(items, async (item) => {
      context.setInstalling(item.fullName);
      const version = Object.hasOwn(versions, item.fullName) ? versions[item.fullName] : null;
      await context.invoke('manage', { repo: item.fullName, operation, version });
    });
    await scan();
    context.notice(summary(items, operation, failures));
  } finally {
    context.setInstalling('');
  }
}

// Awaits each step in turn and collects the text of every failure.
async function runEach<T>(list: readonly T[], step: (value: T) => Promise<void>): Promise<string[]> {
  const failures: string[] = [];
  for (const value of list) {
    try {
      await step(value);
    } catch (failure) {
      failures.push(failureText(failure));
    }
  }
  return failures;
}

function summary(items: readonly SoftwareItem[], operation: Operation, failures: string[]) {
  if (items.length > 1) {
    return `更新完成 ${items.length - failures.length} 项，失败 ${failures.length} 项 · 可在操作历史查看`;
  }
  if (failures.length) return failures[0];
  if (operation === 'uninstall') return '已打开卸载入口，操作后请重新检查';
  return `${items[0].title} 的${operation === 'upgrade' ? '更新' : '安装'}命令已完成`;
}
