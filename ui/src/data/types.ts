// One project line of a monthly issue: the repository as the issue wrote it, the issue's section
// heading for it and the first sentence of its description.
export interface Project {
  repo: string;
  category: string;
  summary: string;
}

// One monthly issue with its project lines in document order.
export interface Issue {
  number: number;
  projects: Project[];
}

// The monthly issue list: `checked` is the unix second of the last successful refresh, 0 for the
// built-in list; issues newest first.
export interface Monthly {
  checked: number;
  issues: Issue[];
}

// The catalog's category keys, in the order of the category selector.
export const groupKeys = [
  'ai',
  'developer',
  'productivity',
  'media',
  'privacy',
  'system',
  'servers',
  'network',
  'communication',
  'graphics',
  'reading',
  'games',
  'other',
] as const;

export type GroupKey = (typeof groupKeys)[number];
