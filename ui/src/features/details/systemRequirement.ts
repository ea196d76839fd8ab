import { platformNames } from '../../data/categories';

// Curated minimum systems, keyed by platform word and lower-cased repository name. Maccy and
// Stats are keyed by the repositories the built-in catalog lists for them (checked by a test);
// Easydict and MiaoYan have no row while the catalog does not list them.
const requirements: Readonly<Record<string, Readonly<Record<string, string>>>> = {
  macos: {
    'iina/iina': 'macOS 12 及以上',
    'p0deje/maccy': 'macOS 14 及以上',
    'exelban/stats': 'macOS 12 及以上正式版',
    'utmapp/utm': 'macOS 12 及以上',
    'monitorcontrol/monitorcontrol': '完整功能需 macOS 11 及以上',
  },
};

export const curatedRequirements = requirements;

export function systemRequirement(platform: string, repo: string): string {
  return requirements[platform]?.[repo.toLowerCase()] ?? `${platformNames[platform] ?? platform} · 最低版本请查看项目说明`;
}
