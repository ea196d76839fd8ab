import { Copy, Download, ExternalLink, GitFork, Star } from 'lucide-react';
import { Suspense, useRef, useState } from 'react';
import { mirrorHost } from '../../data/about';
import { platformNames } from '../../data/categories';
import { ProjectIcon } from '../../shared/ProjectIcon';
import { failureText, invokeCommand } from '../../shell/commands';
import type { PublicDetailsInputs } from '../../shell/slots';
import { DetailsFrame } from './DetailsFrame';
import { LazyDocumentView } from './lazyDocuments';
import { PackageFile } from './PackageFile';
import { TransferLink } from './TransferLink';
import { useLoad } from './useLoad';

const webAddress = 'https://github.com';

// A repository outside the catalog: its metadata, latest release and file, and its README and
// release notes. Commands go out under the identifier as the route writes it.
export function PublicProjectDetails({ repo, close, machine, onDownload, downloads, transfer }: PublicDetailsInputs) {
  const metadata = useLoad(() => invokeCommand('public_repository', { repo }));
  const readme = useLoad(() => invokeCommand('public_readme', { repo }));
  const release = useLoad(() => invokeCommand('public_release', { repo }));
  const [tab, setTab] = useState<'readme' | 'release'>('readme');
  const [chosen, setChosen] = useState('');
  const [queuing, setQueuing] = useState<'github' | 'mirror' | null>(null);
  const [error, setError] = useState('');
  const [copied, setCopied] = useState(false);
  const [toolbar, setToolbar] = useState<HTMLSpanElement | null>(null);
  const column = useRef<HTMLElement>(null);

  const meta = metadata.value;
  const name = meta?.full_name ?? repo;
  const title = name.slice(name.indexOf('/') + 1);
  const published = release.value;
  const assets = published?.assets ?? [];
  const asset = assets.find((candidate) => candidate.name === chosen) ?? assets[0];
  const machineLabel = machine.arch === 'ARM64' ? 'Apple Silicon' : 'Intel';

  const github = (releases: boolean) => invokeCommand('github', { repo: name, releases }).catch((failure) => setError(failureText(failure)));
  const download = (source: 'github' | 'mirror') => {
    if (!asset || transfer || queuing) return;
    setQueuing(source);
    setError('');
    invokeCommand('download', { repo, name: asset.name, source }).then(
      (record) => {
        setQueuing(null);
        onDownload(record);
        downloads();
      },
      (failure) => {
        setQueuing(null);
        setError(failureText(failure));
      },
    );
  };
  const copy = () => {
    const address = `${webAddress}/${name}`;
    navigator.clipboard.writeText(address).then(
      () => setCopied(true),
      () => setError(`请手动复制地址 ${address}`),
    );
  };
  const choose = (next: 'readme' | 'release') => {
    setTab(next);
    column.current?.scrollTo?.({ top: 0 });
  };

  let panel;
  if (transfer) {
    panel = <TransferLink transfer={transfer} open={downloads} />;
  } else if (published === undefined) panel = release.element;
  else if (published === null) panel = <p className="hint">该项目暂无公开的正式发行版。</p>;
  else if (published.held) {
    panel = (
      <p className="error-line" role="alert">
        来源已暂停此项目的下载。
      </p>
    );
  } else if (!asset) panel = <p className="hint">本次发行未找到匹配本机且带校验值的安装包。</p>;
  else {
    panel = (
      <>
        <PackageFile files={assets} file={asset} label="选择安装包" value={asset.name} disabled={!!queuing} choose={setChosen} />
        <div className="package-actions">
          <button type="button" className="primary" disabled={!!queuing} onClick={() => download('github')}>
            <Download size={16} aria-hidden="true" />
            {queuing === 'github' ? '加入队列中…' : '直接下载'}
          </button>
          {asset.mirror && (
            <button type="button" className="button" disabled={!!queuing} title={`使用第三方镜像 ${mirrorHost}`} onClick={() => download('mirror')}>
              {queuing === 'mirror' ? '加入队列中…' : '镜像下载'}
            </button>
          )}
        </div>
        <p className="hint">来自 GitHub Releases，下载后自动校验文件。安装前请核对发布者。</p>
      </>
    );
  }

  const license = meta?.license?.spdx_id;
  const notes = published?.document;
  return (
    <DetailsFrame label={name} close={close} cancel={close}>
      <aside className="details-side">
        <div className="details-heading">
          <ProjectIcon item={{ fullName: name, title }} />
          <div className="details-title">
            <h2>{title}</h2>
            <button type="button" className="link repo-link" onClick={() => void github(false)}>
              {name} <ExternalLink size={13} aria-hidden="true" />
            </button>
          </div>
        </div>
        {metadata.element}
        {meta && (
          <>
            <p className="details-facts">
              <span title="Star">
                <Star size={13} aria-hidden="true" /> {meta.stargazers_count.toLocaleString()}
              </span>
              <span title="Fork">
                <GitFork size={13} aria-hidden="true" /> {meta.forks_count.toLocaleString()}
              </span>
              {meta.archived && <span className="tag">已归档</span>}
            </p>
            <p className="details-summary">{meta.description || '该项目暂无简介'}</p>
          </>
        )}
        <div className="package">
          <div className="package-head">
            <span>
              {platformNames[machine.platform] ?? machine.platform} · {machineLabel}
            </span>
            {published && <small className="hint">{published.tag_name}</small>}
          </div>
          {panel}
        </div>
        {error && (
          <p className="error-line" role="alert">
            {error}
          </p>
        )}
        {meta && (
          <>
            <dl className="specs">
              {meta.language && (
                <>
                  <dt>主要语言</dt>
                  <dd>{meta.language}</dd>
                </>
              )}
              {license && license !== 'NOASSERTION' && (
                <>
                  <dt>许可证</dt>
                  <dd>{license}</dd>
                </>
              )}
              {meta.pushed_at && (
                <>
                  <dt>最近推送</dt>
                  <dd>{meta.pushed_at.slice(0, 10)}</dd>
                </>
              )}
            </dl>
            {meta.topics.length > 0 && (
              <div className="chips">
                {meta.topics.slice(0, 6).map((topic) => (
                  <span key={topic} className="tag">
                    {topic}
                  </span>
                ))}
              </div>
            )}
          </>
        )}
        <div className="package-actions">
          <button type="button" className="button" onClick={copy}>
            <Copy size={14} aria-hidden="true" />
            {copied ? '已复制' : '复制仓库地址'}
          </button>
          <button type="button" className="link" onClick={() => void github(true)}>
            GitHub 发行页 <ExternalLink size={14} aria-hidden="true" />
          </button>
        </div>
      </aside>
      <section className="details-docs" ref={column}>
        <div className="info-tabs">
          <div className="tabs" role="group" aria-label="项目资料">
            <button type="button" className="tab" aria-pressed={tab === 'readme'} onClick={() => choose('readme')}>
              项目介绍
            </button>
            <button type="button" className="tab" aria-pressed={tab === 'release'} onClick={() => choose('release')}>
              最新发行版
            </button>
          </div>
          <span className="info-actions" ref={setToolbar} />
        </div>
        <Suspense fallback={<p className="hint">正在加载项目说明…</p>}>
          {tab === 'readme' ? readme.element : release.element}
          {readme.value && <LazyDocumentView key={readme.value.revision} repo={name} doc={readme.value} visible={tab === 'readme'} toolbar={toolbar} />}
          {tab === 'release' && published === null && <p className="hint">该项目暂无公开的正式发行版。</p>}
          {tab === 'release' && published && <h3 className="release-tag">{published.tag_name}</h3>}
          {notes && (
            <LazyDocumentView
              key={notes.revision}
              repo={name}
              doc={notes}
              visible={tab === 'release'}
              toolbar={toolbar}
              notes={['GitHub Releases', published!.published_at.slice(0, 10)].filter(Boolean).join(' · ')}
            />
          )}
          {tab === 'release' && published && !notes && <p className="hint">此版本未提供发行说明。</p>}
        </Suspense>
      </section>
    </DetailsFrame>
  );
}
