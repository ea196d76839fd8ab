// Interface search per keystroke: `rankItems` plus five `explainMatch` over `allItems` of the
// driver's start-up payload, every prefix of Chinese, pinyin, English and mixed queries, against
// Fuse.js over the same items in the same run; and the index build against Fuse's.
// Run by bench/search.sh, which passes the payload's file in TAVELO_STARTUP.
import { readFileSync } from 'node:fs';
import Fuse from 'fuse.js';
import { it } from 'vitest';
import { applyChartStars, listCatalog, type CatalogItem } from '../src/shared/catalog';
import { monthlyOnly } from '../src/shared/monthly';
import { explainMatch, rankItems } from '../src/shared/search';
import { startupSchema } from '../src/shell/answers';

const queries = ['剪贴板管理', '录屏软件', 'jietu', 'xtgj', 'clipboard manager', 'markdown editor', 'mac 菜单栏', 'obs直播'];
const rounds = 5;

const percentile = (values: number[], share: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
};
const format = (ms: number) => ms.toFixed(3).padStart(8);

it('keystroke', () => {
  const payload = startupSchema.parse(JSON.parse(readFileSync(process.env.TAVELO_STARTUP!, 'utf8')));
  const apps = applyChartStars(payload.catalog.apps, payload.catalog.generatedAt, payload.charts);

  let start = performance.now();
  const items = listCatalog(apps, payload.machine.platform);
  const allItems: CatalogItem[] = [...items, ...monthlyOnly(items)];
  const ownBuild = performance.now() - start;
  start = performance.now();
  const fuse = new Fuse(allItems, { keys: ['title', 'name', 'fullName', 'summary', 'description', 'topics'], threshold: 0.35 });
  const fuseBuild = performance.now() - start;

  const prefixes = queries.flatMap((query) => [...query].map((_, at) => [...query].slice(0, at + 1).join('')));
  const ours: number[] = [];
  const theirs: number[] = [];
  for (let round = 0; round < rounds; round++) {
    for (const text of prefixes) {
      start = performance.now();
      const ranked = rankItems(allItems, text);
      for (const item of ranked.slice(0, 5)) explainMatch(item, text);
      ours.push(performance.now() - start);
      start = performance.now();
      fuse.search(text, { limit: 36 });
      theirs.push(performance.now() - start);
    }
  }
  const lines = [
    `items ${allItems.length}, keystrokes ${prefixes.length} x ${rounds}`,
    `            median      p95  (ms)`,
    `tavelo    ${format(percentile(ours, 0.5))} ${format(percentile(ours, 0.95))}`,
    `fuse.js   ${format(percentile(theirs, 0.5))} ${format(percentile(theirs, 0.95))}`,
    `ratio p95 (fuse / tavelo) ${(percentile(theirs, 0.95) / percentile(ours, 0.95)).toFixed(2)}`,
    `index build: tavelo ${ownBuild.toFixed(1)} ms, fuse.js ${fuseBuild.toFixed(1)} ms`,
  ];
  console.log(lines.join('\n'));
});
