import { ArrowRight, LoaderCircle } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { usageSteps } from '../data';
import { ProjectBrief } from '../shared/assistant/ProjectBrief';
import type { AssistantState } from '../shared/assistant/useAssistant';
import { featureTags, similarApps, type CatalogItem } from '../shared/catalog';
import { ProjectIcon } from '../shared/ProjectIcon';
import { RetryLine } from '../shared/RetryLine';
import { failureText } from '../shell/commands';
import type { Answer } from '../shell/answers';
import { monthlyDocument, readme } from './commands';
import { DocumentView, type Doc } from './DocumentView';
import { galleryImages } from './gallery';
import { Screenshots } from './Screenshots';
import { Text } from './Text';
import { usageExcerpt } from './usageExcerpt';
import '../shared/controls.css';

export type Release = Answer<'release'>;
type Info = Answer<'monthly_info'>;

// A catalog item, or a project of a monthly issue (with `issue`, and `info` from `monthly_info`).
export type InfoItem = Pick<CatalogItem, 'fullName' | 'title' | 'summary'> &
  Partial<Pick<CatalogItem, 'description' | 'topics' | 'screenshots' | 'projectIssue' | 'stars' | 'search' | 'license' | 'downloads'>> & {
    issue?: number;
    info?: Info;
  };

type Tab = 'intro' | 'guide' | 'notes' | 'brief';

// Projects whose later usage paragraphs are not for macOS.
const firstStepOnly = new Set(['clash-verge-rev/clash-verge-rev', 'Genymobile/scrcpy']);

// A beginner's usage steps of a project from the table (exact name), for this platform.
export function guideSteps(
  table: Readonly<Record<string, readonly string[]>>,
  fullName: string,
  platform: string,
): readonly string[] | undefined {
  const steps = Object.hasOwn(table, fullName) ? table[fullName] : undefined;
  return steps && platform === 'macos' && firstStepOnly.has(fullName) ? steps.slice(0, 1) : steps;
}

// The source line of release notes: its origin, tag and date.
export const notesSource = (tag: string, published: string) => ['GitHub Releases', tag, published.slice(0, 10)].filter(Boolean).join(' · ');

// The lower half of a project's details: tabs with its highlights, screenshots, similar
// projects and README, the usage guide, the release notes and the brief.
export function ProjectInfo({
  item,
  items,
  open,
  result,
  platform,
  assistant,
}: {
  item: InfoItem;
  items: readonly CatalogItem[];
  open: (item: CatalogItem) => void;
  result?: Release;
  platform: string;
  assistant: AssistantState;
}) {
  const [tab, setTab] = useState<Tab>('intro');
  const [doc, setDoc] = useState<{ key: string; value: Doc } | null>(null);
  const [error, setError] = useState('');
  const [retry, setRetry] = useState(0);
  const [toolbar, setToolbar] = useState<HTMLSpanElement | null>(null);
  const panel = useRef<HTMLDivElement>(null);
  const monthlyProject = item.issue !== undefined && item.projectIssue === undefined;
  const loadKey = `${item.fullName}#${item.issue ?? ''}#${retry}`;

  useEffect(() => {
    let live = true;
    setError('');
    const request = item.issue !== undefined ? monthlyDocument(item.issue, item.fullName) : readme(item.fullName);
    request.then(
      (value) => {
        if (live) setDoc({ key: loadKey, value });
      },
      (failure) => {
        if (live) setError(item.issue !== undefined ? '暂时无法读取项目说明，已显示本地摘录。' : failureText(failure));
      },
    );
    return () => {
      live = false;
    };
  }, [item.fullName, item.issue, loadKey]);

  const document = doc?.key.startsWith(`${item.fullName}#${item.issue ?? ''}#`) ? doc.value : null;
  const excerpt = useMemo(() => (document ? usageExcerpt(document.text) : null), [document]);
  const gallery = useMemo(
    () => (document && item.issue !== undefined ? galleryImages(document.text, item.fullName, document.path) : undefined),
    [document, item.issue, item.fullName],
  );
  const highlights = 'search' in item && item.search ? featureTags(item as CatalogItem) : featureTags({ fullName: item.fullName, topics: item.topics });
  const similar = useMemo(() => ('search' in item && item.search ? similarApps(item as CatalogItem, items) : []), [item, items]);
  const screenshots = item.issue !== undefined ? gallery : item.screenshots;
  const release = result && result.notes.trim() && !result.held ? result : null;
  const infoNotes = item.info?.notes.trim() ? item.info : null;
  const hasNotes = !!release || !!infoNotes;
  const steps = guideSteps(usageSteps, item.fullName, platform);
  const hasGuide = !!steps || !!excerpt;
  const hasBrief = !assistant.disabled;
  const shown: Tab =
    (tab === 'notes' && !hasNotes) || (tab === 'guide' && !hasGuide) || (tab === 'brief' && !hasBrief) ? 'intro' : tab;

  const choose = (next: Tab) => {
    setTab(next);
    panel.current?.scrollIntoView?.({ block: 'start' });
  };
  const tabs: { key: Tab; label: string; shows: boolean }[] = [
    { key: 'intro', label: '项目介绍', shows: true },
    { key: 'guide', label: '使用教程', shows: hasGuide },
    { key: 'notes', label: '更新日志', shows: hasNotes },
    { key: 'brief', label: 'AI 解读', shows: hasBrief },
  ];

  let status = null;
  if (error) {
    status = (
      <RetryLine className="doc-status" onRetry={() => setRetry((count) => count + 1)}>
        {error}
      </RetryLine>
    );
  } else if (!document) {
    status = (
      <p className="doc-status" role="status">
        <LoaderCircle className="spin" size={14} aria-hidden="true" />
        正在读取项目说明…
      </p>
    );
  }

  const readmeView = (visible: boolean, usage?: { text: string; start: number } | null) =>
    document && (
      <DocumentView key={`${document.revision}${usage ? '#usage' : ''}`} repo={item.fullName} doc={document} visible={visible} toolbar={toolbar} gallery={usage ? undefined : gallery} usage={usage} />
    );

  return (
    <div className="project-info" ref={panel}>
      <div className="info-tabs">
        <div className="tabs" role="group" aria-label="项目资料">
          {tabs
            .filter((entry) => entry.shows)
            .map((entry) => (
              <button key={entry.key} type="button" className="tab" aria-pressed={shown === entry.key} onClick={() => choose(entry.key)}>
                {entry.label}
              </button>
            ))}
        </div>
        <span className="info-actions" ref={setToolbar} />
      </div>
      {shown === 'intro' && (
        <div className="info-body">
          {highlights.length > 0 ? (
            <section className="info-section">
              <h4>功能亮点</h4>
              <div className="chips">
                {highlights.map((tag) => (
                  <span key={tag} className="tag">
                    {tag}
                  </span>
                ))}
              </div>
            </section>
          ) : (
            item.description && item.description !== item.summary && <p className="info-description">{item.description}</p>
          )}
          {Array.isArray(screenshots) && <Screenshots urls={screenshots} />}
          {similar.length > 0 && (
            <section className="info-section">
              <h4>相似软件</h4>
              <div className="similar">
                {similar.map((other) => (
                  <button key={other.fullName} type="button" className="similar-entry" onClick={() => open(other)}>
                    <ProjectIcon item={other} />
                    <span className="row-text">
                      <strong>{other.title}</strong>
                      <small>{other.summary}</small>
                    </span>
                    <ArrowRight size={16} aria-hidden="true" />
                  </button>
                ))}
              </div>
            </section>
          )}
          {status}
          {document && monthlyProject && (
            <div className="document">
              <p className="doc-source">
                {`GitHub · ${document.path}${document.stale ? ' · 离线缓存' : ''}${document.truncated ? ' · 仅显示部分内容' : ''}`}
              </p>
              <Text text={document.text} repo={item.fullName} path={document.path} gallery={gallery} />
            </div>
          )}
        </div>
      )}
      {!monthlyProject && readmeView(shown === 'intro')}
      {shown === 'guide' && steps && (
        <div className="document usage-steps">
          <p className="doc-source">Tavelo · 快速上手</p>
          {steps.map((step, at) => (
            <p key={at}>{step}</p>
          ))}
        </div>
      )}
      {shown === 'guide' && excerpt && document && monthlyProject && (
        <div className="document">
          <p className="doc-source">{`GitHub · ${document.path} 使用节选`}</p>
          <Text text={excerpt.text} repo={item.fullName} path={document.path} />
        </div>
      )}
      {!monthlyProject && excerpt && readmeView(shown === 'guide', excerpt)}
      {shown === 'notes' && infoNotes && !release && (
        <div className="document">
          <p className="doc-source">{notesSource(infoNotes.tag, infoNotes.published)}</p>
          <Text text={infoNotes.notes} repo={item.fullName} path="CHANGELOG.md" />
        </div>
      )}
      {release && (
        <DocumentView
          key={release.notesRevision}
          repo={item.fullName}
          doc={{ text: release.notes, path: 'CHANGELOG.md', revision: release.notesRevision, translations: release.notesTranslations, stale: false, truncated: false }}
          visible={shown === 'notes'}
          toolbar={toolbar}
          notes={notesSource(release.tag, release.published)}
          brief={
            hasBrief
              ? (translated) => (
                  <ProjectBrief item={item} release={{ tag: release.tag, notes: release.notes, translated }} assistant={assistant} />
                )
              : undefined
          }
        />
      )}
      {shown === 'brief' && <ProjectBrief item={item} readme={document?.text} assistant={assistant} />}
    </div>
  );
}
