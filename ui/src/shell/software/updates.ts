import { compareVersions } from './versions';
import type { SoftwareItem } from './types';

// The items whose installed version is older than the catalog's and whose catalog version the
// user has not ignored.
export function findUpdates(
  items: readonly SoftwareItem[],
  versions: Readonly<Record<string, string>>,
  ignored: Readonly<Record<string, string>>,
): Set<string> {
  const found = new Set<string>();
  for (const item of items) {
    if (!Object.hasOwn(versions, item.fullName) || item.version == null) continue;
    if (compareVersions(versions[item.fullName], item.version) !== -1) continue;
    const skipped = Object.hasOwn(ignored, item.fullName) ? ignored[item.fullName] : null;
    if (skipped != null && compareVersions(skipped, item.version) === 0) continue;
    found.add(item.fullName);
  }
  return found;
}
