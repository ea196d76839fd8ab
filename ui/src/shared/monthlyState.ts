import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { Monthly, Project } from '../data/types';
import { failureText, invokeCommand } from '../shell/commands';
import { monthlyIconRequests } from './icons';

const hour = 3_600_000;
const day = 86_400_000;
export const iconBatch = 8;

// The dialog of the monthly view: the reader of one issue, or one project of one issue.
export interface MonthlyDialog {
  number: number;
  project?: Project;
}

// Whether an automatic refresh is due: the page is visible and a day has passed since `checked`
// (unix seconds).
export function refreshDue(checked: number, now: number, visible: boolean): boolean {
  return visible && now - checked * 1000 >= day;
}

// Asks for the icons of `names` in batches of 8, one after the other; a failed batch counts as
// an empty answer. Each answer goes to `merge` with lower-cased names as soon as it arrives;
// the walk stops once `current` says a newer list replaced this one.
export async function requestIconBatches(
  names: readonly string[],
  request: (repos: string[]) => Promise<Record<string, string>>,
  merge: (icons: Record<string, string>) => void,
  current: () => boolean,
): Promise<void> {
  for (let start = 0; start < names.length; start += iconBatch) {
    if (!current()) return;
    let answer: Record<string, string> = {};
    try {
      answer = await request(names.slice(start, start + iconBatch));
    } catch {
      answer = {};
    }
    if (!current()) return;
    const lowered: Record<string, string> = {};
    for (const [repo, picture] of Object.entries(answer)) lowered[repo.toLowerCase()] = picture;
    merge(lowered);
  }
}

export interface MonthlyControl {
  data: Monthly;
  icons: Readonly<Record<string, string>>;
  busy: boolean;
  warning: string;
  refresh: () => void;
  dialog: MonthlyDialog | null;
  read: (number: number, project?: Project) => void;
  close: () => void;
}

// The one monthly state of the running interface: the issue list with its refresh (at once when
// due, then hourly and on visibility changes), the icon batches and the open monthly dialog.
export function useMonthlyState(initial: Monthly, notice: (text: string) => void, now: () => number = Date.now): MonthlyControl {
  const [data, setData] = useState(initial);
  const [icons, setIcons] = useState<Record<string, string>>({});
  const [busy, setBusy] = useState(false);
  const [warning, setWarning] = useState('');
  const [dialog, setDialog] = useState<MonthlyDialog | null>(null);
  const running = useRef(false);
  const received = useRef(icons);
  received.current = icons;
  const outside = useRef({ notice, now });
  outside.current = { notice, now };

  const run = useCallback(
    async (manual: boolean) => {
      if (running.current) return;
      running.current = true;
      setBusy(true);
      try {
        const answer = await invokeCommand('refresh_monthly');
        setData(answer);
        setWarning('');
        if (manual) outside.current.notice(`月刊已同步至第 ${answer.issues[0]?.number ?? ''} 期`);
      } catch (failure) {
        setWarning('更新失败，正在显示本地月刊');
        if (manual) outside.current.notice(`月刊同步失败，已保留本地内容。${failureText(failure)}`);
      } finally {
        running.current = false;
        setBusy(false);
      }
    },
    [],
  );

  const { checked } = data;
  useEffect(() => {
    const check = () => {
      if (refreshDue(checked, outside.current.now(), document.visibilityState !== 'hidden')) void run(false);
    };
    check();
    const timer = window.setInterval(check, hour);
    document.addEventListener('visibilitychange', check);
    return () => {
      window.clearInterval(timer);
      document.removeEventListener('visibilitychange', check);
    };
  }, [checked, run]);

  useEffect(() => {
    let live = true;
    const names = monthlyIconRequests(data.issues, received.current);
    void requestIconBatches(
      names,
      (repos) => invokeCommand('monthly_icons', { repos }),
      (answer) => setIcons((held) => ({ ...held, ...answer })),
      () => live,
    );
    return () => {
      live = false;
    };
  }, [data.issues]);

  const refresh = useCallback(() => void run(true), [run]);
  const read = useCallback((number: number, project?: Project) => setDialog({ number, project }), []);
  const close = useCallback(() => setDialog(null), []);
  return useMemo(
    () => ({ data, icons, busy, warning, refresh, dialog, read, close }),
    [data, icons, busy, warning, refresh, dialog, read, close],
  );
}
