import { useMemo, useState } from 'react';
import { EmptyState } from '../../shared/EmptyState';
import { ProjectIcon } from '../../shared/ProjectIcon';
import { AiReviewPanel } from '../../shared/assistant/AiReviewPanel';
import { checkPicks } from '../../shared/assistant/checkPicks';
import { searchInput } from '../../shared/assistant/searchInput';
import type { AssistantState } from '../../shared/assistant/useAssistant';
import type { CatalogItem } from '../../shared/catalog';
import type { Actions } from '../../shell/slots';
import { matchNeed, type LocalResult } from './matchNeed';
import { SaveButton } from '../../shared/SaveButton';
import '../../shared/controls.css';
import './localMatches.css';

export interface LocalMatchesProps {
  query: string;
  items: readonly CatalogItem[];
  actions: Actions;
  assistant: AssistantState;
}

// The model's picks among one list of local results, and the model that made them.
interface Picked {
  results: readonly LocalResult[];
  picks: LocalResult[];
  model: string;
}

const platformLabel = (platform: string) => (platform === 'windows' ? 'Windows' : 'macOS');

// The local catalog's answer to a need, without the network; with a model, the user may let it
// pick up to three of the results with reasons.
export function LocalMatches({ query, items, actions, assistant }: LocalMatchesProps) {
  const results = useMemo(() => matchNeed(items, query), [items, query]);
  const input = useMemo(() => searchInput(query, results.map((result) => result.item)), [query, results]);
  const [picked, setPicked] = useState<Picked | null>(null);
  const [local, setLocal] = useState(false);
  const current = picked?.results === results ? picked : null;
  const shown = current && !local ? current.picks : results;

  if (results.length === 0) {
    return <EmptyState title="当前目录没有匹配项" text="试试更具体的用途，例如“远程协助”或“下载磁力链接”。" />;
  }
  const pick = (answer: string) => {
    const picks = checkPicks(answer, results.map((result) => result.item));
    setPicked({ results, picks, model: assistant.config.model });
    setLocal(false);
  };
  return (
    <section className="local-matches" aria-labelledby="local-matches-title">
      {!current && <AiReviewPanel key={input} assistant={assistant} task="search" input={input} onAnswer={pick} />}
      <header className="local-head">
        <h2 id="local-matches-title">
          {shown === results ? '本地匹配' : 'AI 精选'} {shown.length} 款
        </h2>
        {shown === results ? (
          <span className="hint">{platformLabel(actions.platform)} · 当前目录</span>
        ) : (
          <button type="button" className="link" onClick={() => setLocal(true)}>
            查看本地结果
          </button>
        )}
      </header>
      {shown !== results && <p className="hint">{current?.model} 生成了推荐理由，请在详情中核实。</p>}
      <ul className="local-list">
        {shown.map((result) => (
          <LocalRow key={result.item.fullName} result={result} actions={actions} />
        ))}
      </ul>
    </section>
  );
}

function LocalRow({ result: { item, reason }, actions }: { result: LocalResult; actions: Actions }) {
  const saved = actions.saved.has(item.fullName);
  return (
    <li className="card local-row">
      <div className="local-row-head">
        <div className="row-info local-open">
          <ProjectIcon item={item} />
          <span className="row-text">
            <button type="button" className="stretch" aria-label={`查看 ${item.title} 详情`} onClick={() => actions.open(item)}>
              <strong title={item.title}>{item.title}</strong>
            </button>
            <small title={item.fullName}>{item.fullName}</small>
          </span>
        </div>
        <SaveButton saved={saved} name={item.title} onClick={() => actions.save(item)} />
      </div>
      <p className="local-reason">{reason}</p>
      <div className="card-buttons">
        <button type="button" className="link" onClick={() => actions.open(item)}>
          查看详情
        </button>
      </div>
    </li>
  );
}
