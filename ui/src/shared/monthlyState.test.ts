import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Monthly } from '../data/types';
import { useFakeBridge } from '../shell/useFakeBridge';
import { refreshDue, requestIconBatches, useMonthlyState } from './monthlyState';

const day = 86_400;

describe('refreshDue', () => {
  it.each([
    { checked: 0, now: day * 1000, visible: true, due: true },
    { checked: 1000, now: (1000 + day) * 1000, visible: true, due: true },
    { checked: 1000, now: (1000 + day - 1) * 1000, visible: true, due: false },
    { checked: 0, now: 1e12, visible: false, due: false },
  ])('checked $checked at $now, visible $visible: $due', ({ checked, now, visible, due }) => {
    expect(refreshDue(checked, now, visible)).toBe(due);
  });
});

describe('requestIconBatches', () => {
  const names = Array.from({ length: 19 }, (_, n) => `Owner/P${n}`);

  it('asks 8 at a time, one batch after the other, and merges lower-cased names at once', async () => {
    const asked: string[][] = [];
    let open = 0;
    const merged: Record<string, string>[] = [];
    await requestIconBatches(
      names,
      async (repos) => {
        open += 1;
        expect(open).toBe(1);
        asked.push(repos);
        await Promise.resolve();
        open -= 1;
        if (repos[0] === 'Owner/P8') throw new Error('offline');
        return { [repos[0]]: 'UklGRg==' };
      },
      (icons) => merged.push(icons),
      () => true,
    );
    expect(asked.map((batch) => batch.length)).toEqual([8, 8, 3]);
    expect(asked.flat()).toEqual(names);
    expect(merged).toEqual([{ 'owner/p0': 'UklGRg==' }, {}, { 'owner/p16': 'UklGRg==' }]);
  });

  it('abandons the remaining batches once a newer list arrives', async () => {
    let current = true;
    const asked: string[][] = [];
    const merged: Record<string, string>[] = [];
    await requestIconBatches(
      names,
      async (repos) => {
        asked.push(repos);
        current = false;
        return { [repos[0]]: 'x' };
      },
      (icons) => merged.push(icons),
      () => current,
    );
    expect(asked).toHaveLength(1);
    expect(merged).toEqual([]);
  });
});

describe('useMonthlyState', () => {
  const host = useFakeBridge();
  afterEach(() => {
    vi.useRealTimers();
  });

  const builtin: Monthly = { checked: 0, issues: [{ number: 128, projects: [] }] };
  const fresh = (checked: number): Monthly => ({
    checked,
    issues: [{ number: 129, projects: [{ repo: 'Someone/Fresh', category: 'Go 项目', summary: '新项目' }] }],
  });

  it('refreshes the built-in list at once, then asks for the icons of the new list', async () => {
    const notice = vi.fn();
    let answer: (value: { ok: true; json: string }) => void = () => {};
    host().expect('refresh_monthly', () => new Promise((resolve) => (answer = resolve)));
    const { result } = renderHook(() => useMonthlyState(builtin, notice, () => 5 * day * 1000));
    expect(result.current.busy).toBe(true);
    host().expect('monthly_icons', { ok: true, json: JSON.stringify({ 'Someone/Fresh': 'UklGRg==' }) });
    await act(async () => answer({ ok: true, json: JSON.stringify(fresh(5 * day)) }));
    expect(result.current.busy).toBe(false);
    expect(result.current.data.issues[0].number).toBe(129);
    expect(host().calls[1].args).toEqual({ repos: ['Someone/Fresh'] });
    expect(result.current.icons).toEqual({ 'someone/fresh': 'UklGRg==' });
    expect(notice).not.toHaveBeenCalled();
  });

  it('keeps the list after a failed automatic refresh and tries again only at the next check', async () => {
    vi.useFakeTimers();
    const notice = vi.fn();
    host().expect('refresh_monthly', { ok: false, error: '网络不可用' });
    const { result } = renderHook(() => useMonthlyState(builtin, notice, () => Date.now()));
    await act(async () => {});
    expect(result.current.warning).toBe('更新失败，正在显示本地月刊');
    expect(result.current.data).toBe(builtin);
    expect(notice).not.toHaveBeenCalled();
    await act(async () => vi.advanceTimersByTime(3_599_000));
    expect(host().calls).toHaveLength(1);
    host().expect('refresh_monthly', { ok: false, error: '网络不可用' });
    await act(async () => vi.advanceTimersByTime(1000));
    expect(host().calls).toHaveLength(2);
  });

  it('answers a manual refresh with a toast and ignores a second one while it runs', async () => {
    const notice = vi.fn();
    const now = () => 100 * day * 1000;
    const { result } = renderHook(() => useMonthlyState({ ...builtin, checked: 100 * day }, notice, now));
    let answer: (value: { ok: false; error: string }) => void = () => {};
    host().expect('refresh_monthly', () => new Promise((resolve) => (answer = resolve)));
    act(() => result.current.refresh());
    act(() => result.current.refresh());
    expect(host().calls).toHaveLength(1);
    await act(async () => answer({ ok: false, error: '网络不可用' }));
    expect(notice).toHaveBeenCalledWith('月刊同步失败，已保留本地内容。网络不可用');
    host().expect('refresh_monthly', { ok: true, json: JSON.stringify({ checked: 100 * day, issues: builtin.issues }) });
    await act(async () => result.current.refresh());
    expect(notice).toHaveBeenLastCalledWith('月刊已同步至第 128 期');
    expect(result.current.warning).toBe('');
  });
});
