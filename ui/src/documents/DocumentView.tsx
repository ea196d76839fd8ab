import { Languages, LoaderCircle, Pause } from 'lucide-react';
import { useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { failureText } from '../shell/commands';
import type { Answer } from '../shell/answers';
import { translateNotes, translateReadme } from './commands';
import { applyTranslations, fullTranslation, restrictPlan, translationBatches, translationPlan, type Translations } from './plan';
import { Text } from './Text';

export type Doc = Answer<'readme'>;

const longText = 1300;
const longLines = 22;
const truncatedHint = '说明较长，仅显示前 64,000 个字符。完整内容可在仓库阅读。';

// A document with its source line, on-demand Chinese translation and a collapsed preview.
// Callers key it by the document's revision.
export function DocumentView({
  repo,
  doc,
  visible,
  toolbar,
  notes,
  brief,
  gallery,
  usage,
}: {
  repo: string;
  doc: Doc;
  visible: boolean;
  toolbar: HTMLElement | null;
  notes?: string;
  brief?: (translated: string | null) => ReactNode;
  gallery?: readonly string[];
  usage?: { text: string; start: number } | null;
}) {
  const [translations, setTranslations] = useState<Translations>(doc.translations);
  const [showTranslation, setShowTranslation] = useState(Object.keys(doc.translations).length > 0);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const [expanded, setExpanded] = useState(!!gallery || doc.translationKey !== undefined);
  const run = useRef(0);
  const section = useRef<HTMLDivElement>(null);

  const fullPlan = useMemo(() => translationPlan(doc.text, doc.path, repo), [doc.text, doc.path, repo]);
  const plan = useMemo(() => (usage ? restrictPlan(fullPlan, usage.start, usage.text) : fullPlan), [fullPlan, usage]);
  const total = plan.ranges.length;
  const pending = useMemo(() => translationBatches(plan.ranges, translations), [plan, translations]);
  const done = total - pending.reduce((sum, batch) => sum + batch.length, 0);
  const percent = total ? Math.floor((done / total) * 100) : 0;
  const mapping = showTranslation && done > 0;
  const isNotes = notes !== undefined;

  useEffect(() => {
    run.current += 1;
    setBusy(false);
    setError('');
    return () => {
      run.current += 1;
    };
  }, [visible, usage]);

  const translate = async () => {
    if (busy || !pending.length) return;
    const mine = ++run.current;
    setError('');
    setBusy(true);
    setShowTranslation(true);
    try {
      for (const batch of pending) {
        const answer =
          isNotes && doc.translationKey === undefined
            ? await translateNotes(repo, doc.revision, batch)
            : await translateReadme(doc.translationKey ?? repo, doc.revision, batch);
        if (run.current !== mine) return;
        setTranslations((held) => ({ ...held, ...answer }));
      }
    } catch (failure) {
      if (run.current === mine) setError(failureText(failure));
    } finally {
      if (run.current === mine) setBusy(false);
    }
  };

  const pause = () => {
    run.current += 1;
    setBusy(false);
  };

  if (!visible) return null;

  const mapText = mapping ? (value: string, start: number) => applyTranslations(value, plan.nodes[start], translations) : undefined;
  const what = isNotes ? '更新日志' : usage ? '教程节选' : ' README ';
  let controls: ReactNode = null;
  if (total > 0) {
    controls = (
      <span className="doc-toolbar">
        {busy ? (
          <>
            <button type="button" className="button small" onClick={pause}>
              <Pause size={14} aria-hidden="true" />
              暂停
            </button>
            <span role="status" aria-label="正在翻译" className="doc-progress">
              <LoaderCircle className="spin" size={14} aria-hidden="true" />
              {percent}%
            </span>
          </>
        ) : (
          done < total && (
            <button type="button" className="button small" title={`仅将待翻译的${what}正文发送至哔哩哔哩，译文保存在本机`} onClick={() => void translate()}>
              <Languages size={14} aria-hidden="true" />
              {error ? '重试翻译' : done > 0 ? `继续翻译（${percent}%）` : '翻译成中文'}
            </button>
          )
        )}
        {done > 0 && (
          <button
            type="button"
            className={done === total && !busy ? 'button small primary' : 'link small'}
            onClick={() => setShowTranslation((shown) => !shown)}
          >
            {showTranslation ? '查看原文' : '查看译文'}
          </button>
        )}
      </span>
    );
  }

  let source = isNotes ? notes : `GitHub · ${doc.path}`;
  if (!isNotes) {
    if (usage) source += ' 使用节选';
    if (fullPlan.chinese) source += ' · 作者中文版';
    if (doc.stale) source += ' · 离线缓存';
  }
  const collapsible = !isNotes && !usage && (doc.text.length > longText || doc.text.split('\n').length > longLines);
  const collapsed = collapsible && !expanded;
  const everything = done === total && mapping;

  return (
    <div className="document" ref={section}>
      {toolbar && controls && createPortal(controls, toolbar)}
      {brief?.(showTranslation ? fullTranslation(doc.text, plan, translations) : null)}
      <p className="doc-source">
        <span>{source}</span>
        {total > 0 && (
          <span className="attribution" title="Index-Translate-35B-A3B">
            {everything ? '哔哩哔哩机器翻译' : '由哔哩哔哩提供'}
          </span>
        )}
        {total > 0 && error && (
          <span className="doc-error" role="alert">
            {error}
          </span>
        )}
      </p>
      <div className={collapsed ? 'doc-collapsed' : undefined}>
        <Text text={usage ? usage.text : doc.text} repo={repo} path={doc.path} mapText={mapText} gallery={usage ? undefined : gallery} />
      </div>
      {collapsible && (
        <button
          type="button"
          className="link"
          aria-expanded={expanded}
          onClick={() => {
            setExpanded(!expanded);
            if (expanded) section.current?.scrollIntoView?.({ block: 'start' });
          }}
        >
          {expanded ? '收起说明' : '展开项目说明'}
        </button>
      )}
      {doc.truncated && !collapsed && !usage && <p className="doc-hint">{truncatedHint}</p>}
    </div>
  );
}
