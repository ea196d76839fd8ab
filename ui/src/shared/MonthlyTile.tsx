import type { Project } from '../data/types';
import type { Actions, MonthlyState } from '../shell/slots';
import type { CatalogItem } from './catalog';
import { markTerms } from './markTerms';
import { projectDescription } from './monthly';
import { ProjectIcon } from './ProjectIcon';

// One project of a monthly issue: it opens the catalog details when the catalog holds the
// repository, else the monthly view's project dialog.
export function MonthlyTile({
  project,
  number,
  item,
  monthly,
  actions,
  terms,
}: {
  project: Project;
  number: number;
  item: CatalogItem | undefined;
  monthly: MonthlyState;
  actions: Actions;
  terms?: readonly string[];
}) {
  const [owner, name] = project.repo.split('/');
  const title = item?.title ?? name ?? project.repo;
  const description = projectDescription(project);
  const marked = (text: string) => (terms ? markTerms(text, terms) : text);
  const open = () => (item ? actions.open(item) : monthly.read?.(number, project));
  return (
    <li className="monthly-tile">
      <ProjectIcon item={{ fullName: project.repo, title, icon: item?.icon }} webp={monthly.icons[project.repo.toLowerCase()]} />
      <span className="tile-text">
        <button
          type="button"
          className="tile-main tile-title"
          aria-label={item ? `查看应用 ${title}` : `查看项目 ${project.repo}`}
          title={`${project.repo}\n${description}`}
          onClick={open}
        >
          {marked(title)}
        </button>
        {terms && <span className="tile-meta">第 {number} 期</span>}
        <span className="tile-meta">
          {marked(project.category)} · {marked(owner)}
        </span>
        <span className="tile-detail">{marked(description)}</span>
      </span>
      <span className="get" aria-hidden="true">
        详情
      </span>
    </li>
  );
}

// The tiles of monthly projects, each with its catalog item where `lower` (keyed by the
// lower-cased repository name) has one.
export function MonthlyGrid({
  entries,
  lower,
  monthly,
  actions,
  terms,
}: {
  entries: readonly { project: Project; number: number }[];
  lower: ReadonlyMap<string, CatalogItem>;
  monthly: MonthlyState;
  actions: Actions;
  terms?: readonly string[];
}) {
  return (
    <ol className="monthly-grid">
      {entries.map(({ project, number }) => (
        <MonthlyTile
          key={project.repo}
          project={project}
          number={number}
          item={lower.get(project.repo.toLowerCase())}
          monthly={monthly}
          actions={actions}
          terms={terms}
        />
      ))}
    </ol>
  );
}
