import { useCallback, useEffect, useRef, useState } from 'react';
import { invokeCommand } from '../shell/commands';
import type { Charts } from '../shell/types';

export interface ChartState {
  data: Charts;
  busy: boolean;
  error: string;
  refresh: (manual?: boolean) => void;
}

// The longest wait a browser timer takes (2^31 - 1 ms); a longer one would fire at once.
export const longestWait = 2 ** 31 - 1;

// Calls `act` at `at` (milliseconds since the epoch) however far ahead it lies, re-arming the
// timer in steps no longer than the timer range; yields the cancel operation.
export function at(moment: number, act: () => void): () => void {
  let timer: ReturnType<typeof setTimeout>;
  const arm = () => {
    const wait = moment - Date.now();
    if (wait <= 0) act();
    else timer = setTimeout(arm, Math.min(wait, longestWait));
  };
  arm();
  return () => clearTimeout(timer);
}

// The star chart while the interface runs: refreshed when due whenever the page is visible,
// every 30 s and at each visibility change; one refresh at a time.
export function useChart(initial: Charts): ChartState {
  const [data, setData] = useState(initial);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const running = useRef(false);

  const refresh = useCallback((manual = false) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    invokeCommand('refresh_charts', { manual }).then(
      (answer) => {
        setData(answer);
        setError('');
      },
      () => setError('刷新失败，已保留本地排行'),
    ).finally(() => {
      running.current = false;
      setBusy(false);
    });
  }, []);

  useEffect(() => {
    const check = () => {
      if (document.hidden) return;
      if (Date.now() >= Math.max(data.next, data.checked + 300) * 1000) refresh();
    };
    check();
    const timer = setInterval(check, 30000);
    document.addEventListener('visibilitychange', check);
    return () => {
      clearInterval(timer);
      document.removeEventListener('visibilitychange', check);
    };
  }, [data, refresh]);

  return { data, busy, error, refresh };
}
