import { ExternalLink, LoaderCircle, X } from 'lucide-react';
import { Suspense, useEffect, useState } from 'react';
import type { Issue } from '../../data/types';
import { RetryLine } from '../../shared/RetryLine';
import type { Answer } from '../../shell/answers';
import { failureText, invokeCommand } from '../../shell/commands';
import { LazyText } from './lazyDocuments';
import { ModalFrame } from './ModalFrame';

// The publication's repository, the base of the issue documents' relative links and images.
export const publicationRepo = '521xueweihan/HelloGitHub';

type Document = Answer<'monthly_document'>;

// The source line above an issue's document.
export function sourceLine(doc: Pick<Document, 'stale' | 'truncated'>): string {
  return `月刊原文${doc.stale ? ' · 离线缓存' : ''}${doc.truncated ? ' · 仅显示部分内容' : ''}`;
}

// The reader of one issue's own document; without one, the local excerpt and a retry.
export function IssueReader({ issue, close }: { issue: Issue; close: () => void }) {
  const [doc, setDoc] = useState<Document | null>(null);
  const [failed, setFailed] = useState(false);
  const [attempt, setAttempt] = useState(0);
  const [openError, setOpenError] = useState('');
  const title = `HelloGitHub 第 ${issue.number} 期`;

  useEffect(() => {
    let live = true;
    setFailed(false);
    setDoc(null);
    invokeCommand('monthly_document', { number: issue.number, repo: null }).then(
      (answer) => {
        if (live) setDoc(answer);
      },
      () => {
        if (live) setFailed(true);
      },
    );
    return () => {
      live = false;
    };
  }, [issue.number, attempt]);

  const openPage = () => {
    setOpenError('');
    invokeCommand('open_monthly', { number: issue.number, repo: null }).catch((failure) => setOpenError(failureText(failure)));
  };

  let body;
  if (doc) {
    body = (
      <>
        <p className="hint">{sourceLine(doc)}</p>
        <Suspense fallback={<p className="hint">正在读取月刊原文…</p>}>
          <LazyText text={doc.text} repo={publicationRepo} path={doc.path} />
        </Suspense>
      </>
    );
  } else if (failed) {
    body = (
      <>
        <RetryLine className="doc-status" onRetry={() => setAttempt((count) => count + 1)}>
          暂时无法读取月刊原文，已显示本地摘录。
        </RetryLine>
        <ul className="issue-excerpt">
          {issue.projects.map((project) => (
            <li key={project.repo}>
              <strong>{project.repo}</strong> · {project.category}
              <br />
              {project.summary}
            </li>
          ))}
        </ul>
      </>
    );
  } else {
    body = (
      <p className="doc-status" role="status">
        <LoaderCircle className="spin" size={14} aria-hidden="true" />
        正在读取月刊原文…
      </p>
    );
  }

  return (
    <ModalFrame label={title} close={close} className="issue-reader">
      <header className="reader-head">
        <div>
          <h2>{title}</h2>
          <span className="hint">{issue.projects.length} 个项目</span>
        </div>
        <button type="button" className="link" onClick={openPage}>
          在 GitHub 打开 <ExternalLink size={14} aria-hidden="true" />
        </button>
        <button type="button" className="icon-button" aria-label="关闭" onClick={close}>
          <X size={18} aria-hidden="true" />
        </button>
      </header>
      {openError && (
        <p className="error-line" role="alert">
          {openError}
        </p>
      )}
      <div className="reader-body" role="region" aria-label="月刊原文" tabIndex={0}>
        {body}
      </div>
      <p className="hint monthly-note">月刊内容来自《HelloGitHub》第 {issue.number} 期，按 CC BY-NC-ND 4.0 授权。</p>
    </ModalFrame>
  );
}
