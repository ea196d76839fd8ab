import { Search, X } from 'lucide-react';
import { useMemo, useState } from 'react';
import { ProjectIcon } from '../../shared/ProjectIcon';
import type { ViewInputs } from '../../shell/slots';
import { availableOptions, filterScenarios } from './filterScenarios';
import { SaveButton } from '../../shared/SaveButton';
import '../../shared/controls.css';
import './alternatives.css';

const platformLabel = (platform: string) => (platform === 'windows' ? 'Windows' : 'macOS');

// "开源替代": usage scenarios with the open-source applications of the catalog that replace
// their commercial products.
export function AlternativesView({ items, actions, selected, select }: ViewInputs['alternatives']) {
  const [query, setQuery] = useState('');
  const listed = useMemo(() => filterScenarios(items, query), [items, query]);
  const shown = listed.find((scenario) => scenario.title === selected) ?? listed[0];
  const options = shown ? availableOptions(shown, items) : [];
  const platform = platformLabel(actions.platform);

  return (
    <div className="view-page alternatives-view">
      <header className="view-head">
        <h1>
          开源替代{' '}
          <span className="alternatives-count">
            {platform} · {listed.length} 个场景
          </span>
        </h1>
      </header>
      <div className="alternatives-search">
        <Search size={16} aria-hidden="true" />
        <input
          className="field"
          type="search"
          aria-label="搜索开源替代"
          placeholder="软件名或用途，如 Notion"
          maxLength={100}
          value={query}
          onChange={(event) => setQuery(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Escape' && !event.nativeEvent.isComposing) setQuery('');
          }}
        />
        {query && (
          <button type="button" className="icon-button small" aria-label="清空替代搜索" onClick={() => setQuery('')}>
            <X size={14} aria-hidden="true" />
          </button>
        )}
      </div>
      {shown ? (
        <div className="alternatives-body">
          <div className="scenario-list" role="group" aria-label="选择使用场景">
            {listed.map((scenario) => (
              <button
                key={scenario.title}
                type="button"
                className="scenario"
                aria-pressed={scenario === shown}
                onClick={() => select(scenario.title)}
              >
                <strong>{scenario.title}</strong>
                <span>{scenario.brands.join(' / ')}</span>
              </button>
            ))}
          </div>
          <select
            className="scenario-select"
            aria-label="选择使用场景"
            value={shown.title}
            onChange={(event) => select(event.target.value)}
          >
            {listed.map((scenario) => (
              <option key={scenario.title} value={scenario.title}>
                {scenario.title} · {scenario.brands.join(' / ')}
              </option>
            ))}
          </select>
          <section className="comparison" aria-labelledby="comparison-title">
            <h2 id="comparison-title">{shown.title}</h2>
            <p className="hint">正在用 {shown.brands.join(' 或 ')}？可以试试以下应用。</p>
            <ul className="option-cards">
              {options.map(({ option, item, fit, limit }) => {
                const saved = actions.saved.has(item.fullName);
                return (
                  <li key={option.repo} className="card option-card">
                    <div className="option-head">
                      <ProjectIcon item={item} />
                      <div className="option-title">
                        <h3>{item.title}</h3>
                        <small>
                          {item.fullName in actions.installed ? '已安装 · ' : ''}
                          {option.license}
                        </small>
                      </div>
                      <SaveButton saved={saved} name={item.title} onClick={() => actions.save(item)} />
                      <button type="button" className="button" aria-label={`查看 ${item.title} 详情`} onClick={() => actions.open(item)}>
                        详情
                      </button>
                    </div>
                    <div className="option-tags">
                      <span className="tag">{option.language}</span>
                      <span className="tag">上手 · {option.effort}</span>
                    </div>
                    <dl className="option-pairs">
                      <dt>适合</dt>
                      <dd>{fit}</dd>
                      <dt>迁移提醒</dt>
                      <dd>{limit}</dd>
                    </dl>
                  </li>
                );
              })}
            </ul>
            <p className="hint">仅展示当前系统目录收录的应用。下载来自项目的 GitHub Releases，具体版本和处理器支持请查看详情。</p>
          </section>
        </div>
      ) : (
        <div className="empty">
          <h2>没有匹配的替代方案</h2>
          <p>当前 {platform} 目录暂无匹配项。试试其他软件名或用途。</p>
          {query && (
            <button type="button" className="button" onClick={() => setQuery('')}>
              查看全部场景
            </button>
          )}
        </div>
      )}
    </div>
  );
}
