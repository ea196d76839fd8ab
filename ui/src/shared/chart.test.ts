import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeBridge } from '../shell/fakeBridge';
import { at, longestWait, useChart } from './chart';

const empty = { entries: {}, checked: 0, next: 0, warning: '' };
// Checked now (2027-01-01), so not due again for five minutes.
const answer = { entries: {}, checked: 1_798_761_600, next: 0, warning: '' };

let host: FakeBridge;
let hidden = false;
beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date('2027-01-01T00:00:00Z'));
  hidden = false;
  vi.spyOn(document, 'hidden', 'get').mockImplementation(() => hidden);
  host = new FakeBridge();
  window.__tavelo = host;
});
afterEach(() => {
  expect(host.unexpected).toEqual([]);
  vi.useRealTimers();
  vi.restoreAllMocks();
  delete window.__tavelo;
});

describe('useChart', () => {
  it('refreshes an empty chart at once while visible', async () => {
    host.expect('refresh_charts', { ok: true, json: JSON.stringify(answer) });
    const { result } = renderHook(() => useChart(empty));
    await act(async () => {});
    expect(host.calls).toEqual([{ name: 'refresh_charts', args: { manual: false } }]);
    expect(result.current.data).toEqual(answer);
  });

  it('waits while hidden and refreshes when the page shows', async () => {
    hidden = true;
    renderHook(() => useChart(empty));
    await act(async () => vi.advanceTimersByTime(60_000));
    expect(host.calls).toEqual([]);
    host.expect('refresh_charts', { ok: false, error: 'Command refresh_charts not found' });
    hidden = false;
    await act(async () => document.dispatchEvent(new Event('visibilitychange')));
    expect(host.calls).toHaveLength(1);
  });

  it('keeps the data on failure, says so, and runs one refresh at a time', async () => {
    const due = { ...empty, checked: 1 };
    let settle: (value: { ok: false; error: string }) => void = () => {};
    host.expect('refresh_charts', () => new Promise((resolve) => (settle = resolve)));
    const { result } = renderHook(() => useChart(due));
    await act(async () => {});
    act(() => result.current.refresh(true));
    expect(host.calls).toHaveLength(1);
    expect(result.current.busy).toBe(true);
    await act(async () => settle({ ok: false, error: 'Command refresh_charts not found' }));
    expect(result.current).toMatchObject({ data: due, busy: false, error: '刷新失败，已保留本地排行' });
  });
});

describe('at', () => {
  it('waits past the timer range in steps instead of firing at once', () => {
    const act = vi.fn();
    const spy = vi.spyOn(globalThis, 'setTimeout');
    const far = Date.now() + 2 * longestWait + 5;
    at(far, act);
    expect(spy.mock.calls.every(([, wait]) => (wait ?? 0) <= longestWait)).toBe(true);
    vi.advanceTimersByTime(2 * longestWait);
    expect(act).not.toHaveBeenCalled();
    vi.advanceTimersByTime(5);
    expect(act).toHaveBeenCalledTimes(1);
  });

  it('a chart whose next lies at the 64-bit limit leaves the page idle', () => {
    const act = vi.fn();
    const cancel = at(9223372036854775807 * 1000, act);
    vi.advanceTimersByTime(10 * longestWait);
    expect(act).not.toHaveBeenCalled();
    expect(vi.getTimerCount()).toBe(1);
    cancel();
    expect(vi.getTimerCount()).toBe(0);
  });
});
