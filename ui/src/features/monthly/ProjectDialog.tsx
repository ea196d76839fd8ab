import { BookOpen, ExternalLink, LoaderCircle, Package, X } from 'lucide-react';
import { Suspense, useEffect, useState } from 'react';
import type { Issue, Project } from '../../data/types';
import type { CatalogItem } from '../../shared/catalog';
import { projectDescription } from '../../shared/monthly';
import { ProjectIcon } from '../../shared/ProjectIcon';
import { isRepoId, openRepo } from '../../shared/routes';
import type { AssistantState } from '../../shared/assistant/useAssistant';
import type { Answer } from '../../shell/answers';
import { failureText, invokeCommand } from '../../shell/commands';
import { LazyProjectInfo } from './lazyDocuments';
import { ModalFrame } from './ModalFrame';

type Info = Answer<'monthly_info'>;

// The dialog of one project of one issue: its facts, the issue panel and its document.
export function ProjectDialog({
  issue,
  project,
  icon,
  items,
  open,
  platform,
  assistant,
  read,
  close,
}: {
  issue: Issue;
  project: Project;
  icon: string | undefined;
  items: readonly CatalogItem[];
  open: (item: CatalogItem) => void;
  platform: string;
  assistant: AssistantState;
  read: () => void;
  close: () => void;
}) {
  const [info, setInfo] = useState<Info | null>(null);
  const [openError, setOpenError] = useState('');
  const name = project.repo.split('/')[1] ?? project.repo;

  useEffect(() => {
    let live = true;
    invokeCommand('monthly_info', { number: issue.number, repo: project.repo }).then(
      (answer) => {
        if (live) setInfo(answer);
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [issue.number, project.repo]);

  const openPage = () => {
    setOpenError('');
    invokeCommand('open_monthly', { number: issue.number, repo: project.repo }).catch((failure) => setOpenError(failureText(failure)));
  };
  const packages = () => {
    close();
    if (isRepoId(project.repo)) openRepo(project.repo);
  };

  return (
    <ModalFrame label={name} close={close} className="project-dialog">
      <button type="button" className="icon-button dialog-close" aria-label="关闭" onClick={close}>
        <X size={18} aria-hidden="true" />
      </button>
      <div className="project-layout">
        <aside className="project-side">
          <ProjectIcon item={{ fullName: project.repo, title: name }} webp={icon} />
          <h2>{name}</h2>
          <button type="button" className="link repo-link" aria-label={`在 GitHub 打开 ${project.repo}`} title="在 GitHub 打开" onClick={openPage}>
            <span className="repo-name">{project.repo}</span>
            <ExternalLink size={14} aria-hidden="true" />
          </button>
          {openError && (
            <p className="error-line" role="alert">
              {openError}
            </p>
          )}
          <dl className="project-facts">
            {info && info.stars !== null && (
              <>
                <dt>Star</dt>
                <dd className="figures">{info.stars.toLocaleString('en-US')}</dd>
              </>
            )}
            <dt>分类</dt>
            <dd>{project.category}</dd>
            {info?.license && (
              <>
                <dt>许可证</dt>
                <dd>{info.license}</dd>
              </>
            )}
            {info?.tag && (
              <>
                <dt>版本</dt>
                <dd>{info.tag}</dd>
              </>
            )}
          </dl>
          <p className="project-summary">{project.summary}</p>
          <section className="issue-panel" aria-label={`HelloGitHub 第 ${issue.number} 期`}>
            <h3>HelloGitHub 第 {issue.number} 期</h3>
            <p>本期收录了 {issue.projects.length} 个开源项目。</p>
            <button type="button" className="link" onClick={read}>
              <BookOpen size={14} aria-hidden="true" />
              阅读本期原文{' '}
            </button>
          </section>
          <button type="button" className="button" onClick={packages}>
            <Package size={16} aria-hidden="true" />
            查看本机安装包{' '}
          </button>
          <p className="hint">月刊摘录按 CC BY-NC-ND 4.0 授权。</p>
        </aside>
        <div className="project-main">
          <Suspense
            fallback={
              <p className="doc-status" role="status">
                <LoaderCircle className="spin" size={14} aria-hidden="true" />
                正在加载项目介绍…
              </p>
            }
          >
            <LazyProjectInfo
              item={{
                fullName: project.repo,
                title: name,
                summary: project.summary,
                description: projectDescription(project),
                issue: issue.number,
                topics: info?.topics,
                info: info ?? undefined,
              }}
              items={items}
              open={open}
              platform={platform}
              assistant={assistant}
            />
          </Suspense>
        </div>
      </div>
    </ModalFrame>
  );
}
