import { useState } from 'react';
import { Copy, Star } from 'lucide-react';
import { openRepo } from './routes';
import { RepoIcon } from './ProjectIcon';

// A code-host repository record as the search lists it.
export interface RepoRow {
  fullName: string;
  summary: string;
  stars: number;
  language?: string | null;
  pushed_at?: string;
  archived?: boolean;
  topics?: readonly string[];
}

// One code-host repository with an optional reason; it opens the repository's details route.
export function RepoCard({ row, reason }: { row: RepoRow; reason?: string }) {
  const [copied, setCopied] = useState<'' | 'done' | 'refused'>('');
  const address = `https://github.com/${row.fullName}`;
  const info = [row.language ?? '', (row.pushed_at ?? '').slice(0, 10), row.archived ? '已归档' : ''].filter(Boolean);
  const topics = (row.topics ?? []).slice(0, 5);
  const copy = () => {
    navigator.clipboard?.writeText(address).then(
      () => setCopied('done'),
      () => setCopied('refused'),
    ) ?? setCopied('refused');
  };
  return (
    <article className="repo-card">
      <div className="repo-head">
        <RepoIcon repo={row.fullName} />
        <button type="button" className="repo-name" aria-label={`查看 ${row.fullName} 详情`} onClick={() => openRepo(row.fullName)}>
          {row.fullName}
        </button>
      </div>
      <span className="stars">
        <Star size={12} aria-hidden="true" />
        {row.stars.toLocaleString('en-US')}
      </span>
      {reason && <p className="repo-reason">{reason}</p>}
      <p className="repo-summary">{row.summary || '该项目暂无简介'}</p>
      {info.length > 0 && <p className="repo-info">{info.join(' · ')}</p>}
      {topics.length > 0 && <p className="repo-info">{topics.join(' · ')}</p>}
      <div className="repo-links">
        <button type="button" className="link" onClick={() => openRepo(row.fullName)}>
          查看详情
        </button>
        <button type="button" className="link" aria-label="复制仓库地址" onClick={copy}>
          <Copy size={13} aria-hidden="true" />
          {copied === 'done' ? '已复制' : '复制仓库地址'}
        </button>
        {copied === 'refused' && <span className="repo-address">{address}</span>}
      </div>
    </article>
  );
}
