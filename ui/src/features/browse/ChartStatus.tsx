import { useEffect, useState } from 'react';
import { RefreshCw } from 'lucide-react';
import type { CatalogItem } from '../../shared/catalog';
import { at, type ChartState } from '../../shared/chart';

const when = (seconds: number) =>
  new Date(seconds * 1000).toLocaleString('zh-CN', { month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit' });

// The status line of the star chart with its refresh button, disabled while the chart cools down.
export function ChartStatus({ chart, items }: { chart: ChartState; items: readonly CatalogItem[] }) {
  const { data, busy, error } = chart;
  const [now, setNow] = useState(Date.now);
  useEffect(() => {
    setNow(Date.now());
    if (data.next * 1000 <= Date.now()) return;
    return at(data.next * 1000 + 100, () => setNow(Date.now()));
  }, [data.next]);
  const cooling = now < data.next * 1000;

  let latest = 0;
  let covered = 0;
  let lastRun = 0;
  for (const item of items) {
    const time = data.entries[item.fullName.toLowerCase()]?.at ?? 0;
    if (time > 0) {
      covered++;
      if (time === data.checked) lastRun++;
    }
    latest = Math.max(latest, time);
  }
  let line = busy
    ? '正在更新 GitHub 星标…'
    : error || data.warning || (latest > 0 ? `上次更新 ${when(latest)}` : '按目录星标排序');
  if (!busy && latest > 0 && lastRun < items.length) line += ` · 本轮 ${lastRun} 个，已覆盖 ${covered}/${items.length}`;

  return (
    <div className="chart-status">
      <span className="muted" role="status">
        {line}
      </span>
      <button
        type="button"
        className="link"
        disabled={busy || cooling}
        title={cooling ? '为避免 GitHub 限流，稍后可再次刷新' : '从 GitHub 更新星标'}
        onClick={() => chart.refresh(true)}
      >
        <RefreshCw className={busy ? 'spin' : undefined} size={14} aria-hidden="true" />
        刷新热榜
      </button>
    </div>
  );
}
