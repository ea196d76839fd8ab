import { Search, X } from 'lucide-react';
import { useRef, useState, type KeyboardEvent } from 'react';
import { ModelSettingsButton } from '../../shared/assistant/ModelSettingsButton';
import { providerLabel, serviceLabel } from '../../shared/assistant/modelSettings';
import { openRepo, parseRepoAddress } from '../../shared/routes';
import type { ViewInputs } from '../../shell/slots';
import { LocalMatches } from './LocalMatches';
import { OnlineSearch } from './OnlineSearch';
import '../../shared/controls.css';
import './assistant.css';

const examples = [
  { label: '替代 Notion', model: '我想找 Notion 的开源替代品', plain: 'notion alternative' },
  { label: '录制教程', model: '我想录制教学视频', plain: 'screen recorder' },
  { label: '下载文件', model: '我需要一个能下载磁力链接的工具', plain: 'torrent client' },
  { label: '远程协助', model: '想远程控制家里的电脑', plain: 'remote desktop' },
];

// "AI 助手": a need in words, answered by an online search (with recommendations when a model is
// set) or by the local catalog.
export function AssistantView({ items, actions, assistant }: ViewInputs['assistant']) {
  const [text, setText] = useState('');
  const [search, setSearch] = useState<{ id: number; query: string; revision: number } | null>(null);
  const [local, setLocal] = useState('');
  const ids = useRef(0);
  const { config } = assistant;
  const model = config.provider !== 'offline';
  const blank = !text.trim();

  const edit = (next: string) => {
    setText(next);
    setSearch(null);
    setLocal('');
  };
  const submit = () => {
    const query = text.trim();
    if (!query) return;
    const repo = parseRepoAddress(query);
    if (repo) {
      openRepo(repo);
      return;
    }
    ids.current += 1;
    setLocal('');
    setSearch({ id: ids.current, query, revision: assistant.revision });
  };
  // The local match takes the place of a shown online search, as a new search takes its place.
  const findLocal = () => {
    setSearch(null);
    setLocal(text.trim());
  };
  const keyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing || event.keyCode === 229) return;
    event.preventDefault();
    submit();
  };

  const shown = search && search.revision === assistant.revision ? search : null;
  return (
    <div className="view-page assistant-view">
      <header className="view-head">
        <h1>AI 助手</h1>
        <ModelSettingsButton configure={assistant.configure} />
      </header>
      <section className="card need-box" aria-labelledby="need-title">
        <h2 id="need-title">你想用软件做什么？</h2>
        <textarea
          className="field need-text"
          aria-label="描述需求"
          rows={2}
          maxLength={300}
          placeholder={model ? '例如，帮我找一款可以录制教学视频的软件' : '输入项目名或关键词，例如 screen recorder'}
          value={text}
          onChange={(event) => edit(event.target.value)}
          onKeyDown={keyDown}
        />
        <div className="need-tools">
          <span className="tag">GitHub 公开仓库</span>
          <span className="need-actions">
            {text && (
              <button type="button" className="icon-button small" aria-label="清空需求" onClick={() => edit('')}>
                <X size={14} aria-hidden="true" />
              </button>
            )}
            <button type="button" className="link" disabled={blank} onClick={findLocal}>
              查找本地目录
            </button>
            <button type="button" className="primary" disabled={blank} onClick={submit}>
              <Search size={16} aria-hidden="true" />
              {model ? '联网搜索并推荐' : '搜索 GitHub'}
            </button>
          </span>
        </div>
        <p className="hint">
          {model
            ? `联网搜索会将搜索词发给 GitHub，并将需求和候选简介发给 ${serviceLabel(config)}，最多调用两次模型，可能消耗额度。`
            : '联网搜索会将关键词发给 GitHub。可在模型设置中开启 AI 推荐。'}
        </p>
        <div className="need-examples" role="group" aria-label="示例需求">
          {examples.map((example) => (
            <button key={example.label} type="button" className="button" onClick={() => edit(model ? example.model : example.plain)}>
              {example.label}
            </button>
          ))}
        </div>
      </section>
      {shown ? (
        <OnlineSearch key={shown.id} query={shown.query} assistant={assistant} />
      ) : local ? (
        <LocalMatches query={local} items={items} actions={actions} assistant={assistant} />
      ) : (
        <div className="help-cards">
          <section className="card">
            <h2>看懂项目与更新</h2>
            <p className="hint">打开应用详情，选择「AI 解读」查看用途和上手建议，或在「更新日志」中查看摘要。</p>
          </section>
          <section className="card">
            <h2>{model ? `${providerLabel(config.provider)} · ${config.model}` : '按关键词搜索'}</h2>
            <p className="hint">
              {model ? '从 GitHub 返回的前 8 个项目中推荐最多 3 个，并说明理由。' : '试试 screen recorder 或 stars:>1000 language:Rust。'}
              也可离线查找目录中的 {items.length} 款应用。
            </p>
          </section>
        </div>
      )}
    </div>
  );
}
