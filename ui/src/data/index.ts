import issues from './monthly.json';
import groups from './groups.json';
import steps from './usageSteps.json';
import pairs from './alternativePairs.json';
import descriptions from './monthlyDescriptions.json';
import type { GroupKey, Issue } from './types';

export type { GroupKey, Issue, Monthly, Project } from './types';
export { groupKeys } from './types';

// The built-in monthly issues, newest first: the same list the core ships.
export const builtinIssues: readonly Issue[] = issues;

// The monthly projects that are listed as catalog entries: repository (in the issue's letter
// case) to its one or two catalog groups.
export const monthlyGroups: Readonly<Record<string, readonly GroupKey[]>> =
  groups as Record<string, GroupKey[]>;

// A beginner's first one or two steps with a catalog project, keyed by its catalog name
// (owner/name as the catalog writes it), in the team's table order.
export const usageSteps: Readonly<Record<string, readonly string[]>> = steps;

// What each open-source alternative is good for (`fit`) and what to check when moving over
// (`limit`), keyed by lower-cased repository. An option without a pair here is not shown.
export const alternativePairs: Readonly<Record<string, { readonly fit: string; readonly limit: string }>> = pairs;

// The longer descriptions of listed monthly projects, keyed by lower-cased repository.
export const monthlyDescriptions: Readonly<Record<string, string>> = descriptions;
