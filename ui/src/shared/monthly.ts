import { categoryLabels } from '../data/categories';
import { builtinIssues, monthlyDescriptions, monthlyGroups } from '../data';
import type { Project } from '../data/types';
import type { CatalogItem } from './catalog';
import { searchIndex } from './search';

// The longer description of a monthly project where the team wrote one, else its summary.
export function projectDescription(project: Pick<Project, 'repo' | 'summary'>): string {
  return monthlyDescriptions[project.repo.toLowerCase()] ?? project.summary;
}

// Catalog entries for the project lines of the built-in monthly issues that the group table
// lists, newest issue first.
function listedProjects(): CatalogItem[] {
  const entries: CatalogItem[] = [];
  for (const issue of builtinIssues) {
    for (const project of issue.projects) {
      const groups = monthlyGroups[project.repo];
      if (!groups) continue;
      const [owner, name] = project.repo.split('/');
      const entry = {
        fullName: project.repo,
        owner,
        name,
        title: name,
        summary: project.summary,
        description: projectDescription(project),
        language: project.category,
        groups: [...groups],
        projectIssue: issue.number,
        topics: ['HelloGitHub', `第${issue.number}期`],
        url: `https://github.com/${project.repo}`,
        homepage: null,
        stars: 0,
        forks: 0,
        avatar: '',
        license: '',
        pushedAt: '',
      };
      const labels = groups.map((group) => categoryLabels[group]);
      entries.push({ ...entry, search: searchIndex(entry, name, project.summary, labels) });
    }
  }
  return entries;
}

let listed: CatalogItem[] | null = null;

// The listed monthly projects whose repository the catalog items do not hold (letter case ignored).
export function monthlyOnly(items: readonly CatalogItem[]): CatalogItem[] {
  listed ??= listedProjects();
  const held = new Set(items.map((item) => item.fullName.toLowerCase()));
  return listed.filter((entry) => !held.has(entry.fullName.toLowerCase()));
}
