import { AlertTriangle, Copy, Download, ExternalLink, LoaderCircle, Package } from 'lucide-react';
import { Suspense, useEffect, useMemo, useRef, useState } from 'react';
import { categoryLabels, packageManagerNames, platformNames } from '../../data/categories';
import { mirrorHost } from '../../data/about';
import type { CatalogItem } from '../../shared/catalog';
import { installerLabel } from '../../shared/format';
import { ProjectIcon } from '../../shared/ProjectIcon';
import { RetryLine } from '../../shared/RetryLine';
import { SaveButton } from '../../shared/SaveButton';
import { failureText, invokeCommand } from '../../shell/commands';
import type { Answer } from '../../shell/answers';
import type { DetailsInputs } from '../../shell/slots';
import { AlternativeInfo } from './AlternativeInfo';
import { DetailsFrame } from './DetailsFrame';
import { LazyProjectInfo } from './lazyDocuments';
import { PackageFile } from './PackageFile';
import { systemRequirement } from './systemRequirement';
import { TransferLink } from './TransferLink';

type Release = Answer<'release'>;
type Asset = Release['assets'][number];

// Filled by the shell's software state once it is there.
type Software = { installing?: string; checking?: boolean; managed?: boolean; install?: () => void };

const securityLines: Record<string, string> = {
  unlisted: 'NilVarn 未收录，请核对来源。',
  unknown: '暂时无法获取收录方的安全状态。',
  unscanned: 'NilVarn 尚未扫描此项目。',
};

const grouped = (count: number) => count.toLocaleString('en-US');
const digestName = (digest: string) => (digest.split(':')[0] === 'sha512' ? 'SHA-512' : 'SHA-256');
const hostOf = (address: string) => {
  try {
    return new URL(address).hostname;
  } catch {
    return mirrorHost;
  }
};

// Where the catalog entry comes from. The issue reader's link joins the monthly line once the
// monthly view provides the reader.
function catalogSource(item: CatalogItem) {
  if (item.projectIssue !== undefined) return `HelloGitHub 第 ${item.projectIssue} 期`;
  if (item.practical) return `实用软件 · ${item.practical}`;
  if (item.community) return `社区推荐 · ${item.community}`;
  if (item.github) return 'GitHub 高星';
  if (item.manifest !== undefined && item.manifest !== null) return `Scoop · ${String(item.manifest)}`;
  return 'NilVarn';
}

// The mirror's address to copy, with a field to copy it by hand when the clipboard refuses.
function MirrorLinks({ asset, notice }: { asset: Asset; notice: (text: string) => void }) {
  const [manual, setManual] = useState<string | null>(null);
  const field = useRef<HTMLInputElement>(null);
  const address = asset.mirror!;
  useEffect(() => {
    if (manual === address) field.current?.focus();
  }, [manual, address]);
  const copy = () => {
    navigator.clipboard.writeText(address).then(
      () => {
        setManual(null);
        notice('已复制镜像链接。用其他工具下载后，请自行核对校验值。');
      },
      () => {
        setManual(address);
        notice('无法写入剪贴板，请手动复制镜像链接。');
      },
    );
  };
  const digest = asset.digest ?? '';
  return (
    <div className="mirror-links">
      <p className="hint">
        第三方镜像 {hostOf(address)}
        <button type="button" className="link" onClick={copy}>
          <Copy size={14} aria-hidden="true" />
          复制镜像链接
        </button>
      </p>
      {manual === address && (
        <input ref={field} className="field" readOnly aria-label="镜像链接" value={address} onFocus={(event) => event.currentTarget.select()} />
      )}
      <details>
        <summary>查看 {digestName(digest)} 校验值</summary>
        <code className="digest">{digest.slice(digest.indexOf(':') + 1)}</code>
      </details>
    </div>
  );
}

// The details of one catalog application: facts, the confirmed release and its file, the
// download and Homebrew actions, and the project's documents in the right-hand column.
export function ProjectDetails(props: DetailsInputs & Software) {
  const { item, catalog, items, machine, actions, focusFile, transfer, close, downloads, onDownload, toast, notice, assistant } = props;
  const installing = props.installing ?? '';
  const checking = props.checking ?? false;
  const managed = props.managed ?? false;
  const [release, setRelease] = useState<Release | null>(null);
  const [error, setError] = useState('');
  const [retry, setRetry] = useState(0);
  const [chosen, setChosen] = useState('');
  const [queuing, setQueuing] = useState<'github' | 'mirror' | null>(null);
  const [confirming, setConfirming] = useState(false);
  const [facts, setFacts] = useState<Answer<'monthly_info'> | null>(null);
  const primary = useRef<HTMLButtonElement>(null);
  const request = useRef(0);

  const { fullName, access, projectIssue } = item;
  const platform = machine.platform;
  const platformLabel = platformNames[platform] ?? platform;
  const installed = Object.hasOwn(actions.installed, fullName);
  const update = actions.updates.has(fullName);

  useEffect(() => {
    const mine = ++request.current;
    setError('');
    setRelease(null);
    setConfirming(false);
    if (access) return;
    invokeCommand('release', { repo: fullName }).then(
      (answer) => {
        if (request.current !== mine) return;
        setRelease(answer);
        setChosen(answer.assets[0]?.name ?? '');
      },
      (failure) => {
        if (request.current === mine) setError(failureText(failure));
      },
    );
    return () => {
      request.current += 1;
    };
  }, [fullName, access, retry, catalog]);

  useEffect(() => {
    if (projectIssue === undefined) return;
    let live = true;
    invokeCommand('monthly_info', { number: projectIssue, repo: fullName }).then(
      (answer) => {
        if (live) setFacts(answer);
      },
      () => {},
    );
    return () => {
      live = false;
    };
  }, [fullName, projectIssue]);

  useEffect(() => setConfirming(false), [installed, checking, update, managed]);

  const asset = release?.assets.find((candidate) => candidate.name === chosen);
  const held = release?.held ?? false;
  const busy = !!transfer;
  const cask =
    (installed && !managed) || (projectIssue !== undefined && (!asset || held)) ? undefined : machine.packages[fullName];
  const labels = asset && !held ? installerLabel(asset.name) : null;

  useEffect(() => {
    if (focusFile && asset) primary.current?.focus({ preventScroll: true });
  }, [focusFile, asset]);

  const stars = projectIssue !== undefined ? facts?.stars ?? null : item.stars;
  const license = projectIssue !== undefined ? facts?.license ?? '' : item.license ?? '';
  const version = release?.tag || item.version || '';

  const download = (source: 'github' | 'mirror') => {
    if (!asset || held || queuing || busy || confirming || (source === 'mirror' && !asset.mirror)) return;
    setQueuing(source);
    invokeCommand('download', { repo: fullName, name: asset.name, source }).then(
      (record) => {
        setQueuing(null);
        onDownload(record);
        downloads();
      },
      (failure) => {
        setQueuing(null);
        notice(failureText(failure));
      },
    );
  };
  const github = (releases: boolean) => invokeCommand('github', { repo: fullName, releases }).catch((failure) => notice(failureText(failure)));

  const panelItem = useMemo(
    () => (projectIssue !== undefined ? { ...item, issue: projectIssue, topics: facts?.topics ?? [] } : item),
    [item, projectIssue, facts],
  );
  const verb = installed ? '更新' : '安装';
  const manager = packageManagerNames[platform] ?? 'Homebrew';

  let packagePanel;
  if (access) {
    packagePanel = (
      <div className="package">
        <p>
          <strong>{access}</strong>
        </p>
        <p className="hint">请查看项目介绍或前往 GitHub 了解使用方式。Tavelo 不提供此项目的桌面安装包。</p>
      </div>
    );
  } else {
    let body;
    if (error) {
      body = (
        <RetryLine className="error-line" onRetry={() => setRetry((count) => count + 1)}>
          {error}
        </RetryLine>
      );
    } else if (!release) {
      body = (
        <p className="hint" role="status">
          <LoaderCircle className="spin" size={14} aria-hidden="true" /> 正在检查最新版本与可用安装包…
        </p>
      );
    } else if (held) {
      body = (
        <p className="error-line" role="alert">
          <AlertTriangle size={14} aria-hidden="true" /> 来源已暂停此项目的下载，请暂缓安装。
        </p>
      );
    } else {
      let row;
      if (busy) {
        row = (
          <TransferLink transfer={transfer} open={downloads} />
        );
      } else {
        row = (
          <div className="package-actions">
            {asset && (
              <button type="button" className="primary" ref={primary} disabled={!!queuing} onClick={() => download('github')}>
                <Download size={16} aria-hidden="true" />
                {queuing === 'github' ? '正在加入队列…' : asset.mirror ? 'GitHub 直连' : '下载文件'}
              </button>
            )}
            {asset?.mirror && (
              <button type="button" className="button" disabled={!!queuing} onClick={() => download('mirror')}>
                {queuing === 'mirror' ? '正在加入队列…' : '镜像下载'}
              </button>
            )}
            {cask && (!installed || update) && (
              <button
                type="button"
                className="button"
                disabled={checking || !!installing || busy || !!queuing}
                onClick={() => setConfirming(true)}
              >
                <Package size={16} aria-hidden="true" />
                {installing === fullName ? '正在处理…' : `${manager} ${verb}`}
              </button>
            )}
          </div>
        );
      }
      body = (
        <>
          {release.fallback && (
            <p className="hint">
              未取得最新安装包，提供{item.practical ? '实用软件' : ' Scoop '}目录版本 {release.tag}。
            </p>
          )}
          {asset ? (
            <PackageFile
              files={release.assets}
              file={asset}
              label="选择发布文件"
              value={chosen}
              disabled={!!queuing || confirming}
              choose={setChosen}
            />
          ) : (
            <p className="hint">未找到适合这台电脑的下载文件，可查看全部发行版。</p>
          )}
          {confirming && cask ? (
            <div className="confirm" role="group" aria-label={`${manager} ${verb}`}>
              <p>
                将通过 {manager} {verb} <strong>{cask}</strong>。以 Homebrew Cask 提供的版本为准，仅可升级由 Homebrew 管理的应用。
              </p>
              <div className="package-actions">
                <button
                  type="button"
                  className="primary"
                  disabled={checking || !!installing || busy || !cask}
                  onClick={() => {
                    setConfirming(false);
                    props.install?.();
                  }}
                >
                  确认{verb}
                </button>
                <button type="button" className="button" onClick={() => setConfirming(false)}>
                  取消
                </button>
              </div>
            </div>
          ) : (
            row
          )}
          {!confirming && asset?.mirror && asset.digest && <MirrorLinks key={asset.mirror} asset={asset} notice={notice} />}
          {asset && (
            <p className="hint">
              {asset.digest ? '在 Tavelo 内下载会自动校验文件。' : 'GitHub 未提供校验值，请核对来源。'}
              {securityLines[release.status] ?? ''}
            </p>
          )}
        </>
      );
    }
    packagePanel = (
      <div className="package">
        <div className="package-head">
          <span>
            本机 · {platformLabel} · {machine.arch === 'ARM64' ? 'Apple Silicon' : 'Intel'}
          </span>
          {!held && (
            <button type="button" className="link" onClick={() => void github(true)}>
              全部发行版 <ExternalLink size={14} aria-hidden="true" />
            </button>
          )}
        </div>
        {body}
      </div>
    );
  }

  const savedNow = actions.saved.has(fullName);
  const groups = item.groups.map((group) => categoryLabels[group]).join(' · ');
  const facts_ = [stars !== null && stars !== undefined ? `★ ${grouped(stars)}` : '', groups, license, version].filter(Boolean);

  return (
    <DetailsFrame
      label={item.title}
      close={close}
      cancel={() => {
        if (confirming) setConfirming(false);
        else close();
      }}
    >
      <aside className="details-side">
        <div className="details-heading">
          <ProjectIcon item={item} />
          <div className="details-title">
            <h2>{item.title}</h2>
            <button type="button" className="link repo-link" onClick={() => void github(false)}>
              {fullName} <ExternalLink size={13} aria-hidden="true" />
            </button>
          </div>
          <SaveButton saved={savedNow} tip large onClick={() => actions.save(item)} />
        </div>
        {facts_.length > 0 && <p className="details-facts">{facts_.join(' · ')}</p>}
        <p className="details-summary">{item.summary}</p>
        {installed && (
          <p className="hint">
            已安装 {actions.installed[fullName] || '版本未知'}
            {update && item.version ? ` · 目录版本 ${item.version}` : ''}
            {update && !managed ? ' · 请手动下载' : ''}
          </p>
        )}
        {packagePanel}
        <dl className="specs">
          {!access && (projectIssue === undefined || asset) && (
            <>
              <dt>系统要求</dt>
              <dd>{systemRequirement(platform, fullName)}</dd>
            </>
          )}
          {labels && (
            <>
              <dt>安装类型</dt>
              <dd>{labels.arch ? `${labels.kind} · ${labels.arch}` : labels.kind}</dd>
            </>
          )}
          <dt>目录来源</dt>
          <dd>{catalogSource(item)}</dd>
          {labels && (
            <>
              <dt>文件来源</dt>
              <dd>GitHub Releases{release?.fallback ? ' · 目录版本' : ''}</dd>
            </>
          )}
        </dl>
        {projectIssue !== undefined && <p className="hint">月刊摘录按 CC BY-NC-ND 4.0 授权。</p>}
        <AlternativeInfo item={item} />
        <button type="button" className="link" onClick={() => void github(false)}>
          访问 GitHub 仓库 <ExternalLink size={14} aria-hidden="true" />
        </button>
      </aside>
      <section className="details-docs">
        <Suspense fallback={<p className="hint">正在加载项目介绍…</p>}>
          <LazyProjectInfo item={panelItem} items={items} platform={platform} open={actions.open} result={release ?? undefined} assistant={assistant} />
        </Suspense>
      </section>
      {toast && (
        <div className="toast-area" role="status" aria-live="polite">
          <p className="toast">{toast}</p>
        </div>
      )}
    </DetailsFrame>
  );
}
