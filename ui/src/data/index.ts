import issues from './monthly.json';
import groups from './groups.json';
import type { GroupKey, Issue } from './types';

export type { GroupKey, Issue, Monthly, Project } from './types';
export { groupKeys } from './types';

// The built-in monthly issues, newest first: the same list the core ships.
export const builtinIssues: readonly Issue[] = issues;

// The monthly projects that are listed as catalog entries: repository (in the issue's letter
// case) to its one or two catalog groups.
export const monthlyGroups: Readonly<Record<string, readonly GroupKey[]>> =
  groups as Record<string, GroupKey[]>;
