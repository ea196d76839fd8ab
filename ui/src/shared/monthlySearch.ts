import type { Issue, Project } from '../data/types';
import { projectDescription } from './monthly';

export interface MonthlyMatch {
  project: Project;
  number: number;
}

// The monthly projects whose texts hold every word of the query, newest listing first, leaving
// out the repositories already shown.
export function monthlyMatches(issues: readonly Issue[], query: string, shown: ReadonlySet<string>): MonthlyMatch[] {
  const terms = query.trim().toLowerCase().split(/\s+/u).filter(Boolean);
  const matches: MonthlyMatch[] = [];
  const taken = new Set(shown);
  for (const issue of issues) {
    for (const project of issue.projects) {
      const key = project.repo.toLowerCase();
      if (taken.has(key)) continue;
      const text = [project.repo, project.category, project.summary, projectDescription(project), `HelloGitHub 第${issue.number}期`]
        .join(' ')
        .toLowerCase();
      if (!terms.every((term) => text.includes(term))) continue;
      taken.add(key);
      matches.push({ project, number: issue.number });
    }
  }
  return matches;
}
