import { BookOpen, RefreshCw } from 'lucide-react';
import { useMemo, useState } from 'react';
import { MonthlyGrid } from '../../shared/MonthlyTile';
import type { ViewInputs } from '../../shell/slots';
import '../../shared/controls.css';
import './monthly.css';

// The distinct categories of an issue's projects, in order of first appearance.
export function issueCategories(projects: readonly { category: string }[]): string[] {
  return [...new Set(projects.map((project) => project.category))];
}

// "每月精选": one issue at a time as project tiles, with the issue and category filters, the
// reader's link and the refresh.
export function MonthlyView({ monthly, index, actions }: ViewInputs['monthly']) {
  const { issues } = monthly.data;
  const [selected, setSelected] = useState<number | null>(null);
  const [category, setCategory] = useState('');
  const issue = issues.find((entry) => entry.number === selected) ?? issues[0];
  const categories = useMemo(() => issueCategories(issue?.projects ?? []), [issue]);
  const shownCategory = categories.includes(category) ? category : '';
  const projects = (issue?.projects ?? []).filter((project) => !shownCategory || project.category === shownCategory);
  const lower = useMemo(() => new Map([...index.values()].map((item) => [item.fullName.toLowerCase(), item])), [index]);

  return (
    <div className="view-page monthly-page">
      <div className="view-head">
        <h1>
          HelloGitHub 每月精选 <span className="monthly-count">{projects.length}</span>
        </h1>
        <div className="view-tools">
          {monthly.warning && (
            <span className="monthly-warning" role="status">
              {monthly.warning}
            </span>
          )}
          <button type="button" className="link" disabled={monthly.busy} onClick={() => monthly.refresh?.()}>
            <RefreshCw className={monthly.busy ? 'spin' : undefined} size={14} aria-hidden="true" />
            {monthly.busy ? '正在刷新…' : '刷新月刊'}
          </button>
        </div>
      </div>
      {issue && (
        <div className="monthly-filters">
          <select
            aria-label="月刊期号"
            value={issue.number}
            onChange={(event) => {
              setSelected(Number(event.target.value));
              setCategory('');
            }}
          >
            {issues.map((entry) => (
              <option key={entry.number} value={entry.number}>
                第 {entry.number} 期
              </option>
            ))}
          </select>
          <select aria-label="月刊分类" value={shownCategory} onChange={(event) => setCategory(event.target.value)}>
            <option value="">全部分类</option>
            {categories.map((name) => (
              <option key={name} value={name}>
                {name}
              </option>
            ))}
          </select>
          <button type="button" className="link" onClick={() => monthly.read?.(issue.number)}>
            <BookOpen size={14} aria-hidden="true" />
            阅读原文{' '}
          </button>
        </div>
      )}
      {issue && (
        <MonthlyGrid entries={projects.map((project) => ({ project, number: issue.number }))} lower={lower} monthly={monthly} actions={actions} />
      )}
      {issue && <p className="hint monthly-note">项目来自《HelloGitHub》第 {issue.number} 期。月刊原文摘录按 CC BY-NC-ND 4.0 授权。</p>}
    </div>
  );
}
