import { ArrowRight } from 'lucide-react';
import { curatedTitle } from '../../shared/catalog';
import { ProjectIcon } from '../../shared/ProjectIcon';
import { openRepo } from '../../shared/routes';
import '../../shared/controls.css';
import './details.css';

// The content while the search text names a repository: an offer to open it in Tavelo.
export function OpenProjectPage({ repo }: { repo: string }) {
  return (
    <div className="view-page">
      <h1 className="page-title">打开 GitHub 项目</h1>
      <div className="open-project-row">
        <ProjectIcon item={{ fullName: repo, title: curatedTitle(repo) }} cached />
        <span className="row-text">
          <strong>{repo}</strong>
          <small>按回车键或点击「查看详情」在 Tavelo 中打开</small>
        </span>
        <button type="button" className="primary" onClick={() => openRepo(repo)}>
          查看详情 <ArrowRight size={16} aria-hidden="true" />
        </button>
      </div>
    </div>
  );
}
