import { alternativePairs, usageSteps } from '../../data';
import { platformNames } from '../../data/categories';
import { featureTags, type CatalogItem } from '../catalog';
import { installerLabel } from '../format';
import { scenarioOption, scenarios } from '../scenarios';

export interface OverviewLine {
  label: string;
  text: string;
}

export type OverviewItem = Pick<CatalogItem, 'fullName' | 'summary'> &
  Partial<Pick<CatalogItem, 'topics' | 'license' | 'downloads'>>;

// Usage steps by lower-cased repository: the overview finds them in any letter case.
const stepsByName = new Map(Object.entries(usageSteps).map(([name, steps]) => [name.toLowerCase(), steps]));

const filePlatforms = ['windows', 'macos'] as const;

// What the project brief tells of a catalog item without a model: its use, its features not
// named in the summary, the first usage step, the alternatives note, its files and its licence.
export function overviewLines(item: OverviewItem): OverviewLine[] {
  const lines: OverviewLine[] = [];
  const add = (label: string, text: string | undefined) => {
    if (text) lines.push({ label, text });
  };
  add('主要用途', item.summary);
  add('主要功能', featureTags(item).filter((tag) => !item.summary.includes(tag)).join('、'));
  add('如何上手', stepsByName.get(item.fullName.toLowerCase())?.[0]);
  for (const scenario of scenarios) {
    const option = scenarioOption(scenario, item);
    if (!option) continue;
    add('使用参考', `${option.language} · 上手难度 · ${option.effort}`);
    add('迁移提醒', alternativePairs[option.repo.toLowerCase()]?.limit);
    break;
  }
  const files = filePlatforms.flatMap((platform) => {
    const download = item.downloads?.[platform];
    return download?.file === true ? [`${platformNames[platform]} · ${installerLabel(download.name ?? '').kind}`] : [];
  });
  add('目录文件', files.join('，'));
  if (item.license !== 'NOASSERTION') add('许可证', item.license ?? '');
  return lines;
}
