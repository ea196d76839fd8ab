import { useMemo, useState } from 'react';
import type { CatalogItem } from '../../shared/catalog';
import { ProjectIcon } from '../../shared/ProjectIcon';
import { rankItems } from '../../shared/search';

type Segment = 'saved' | 'catalog';

// Favourites or catalog applications to tick for a list; those already in it stay ticked and fixed.
export function SetupListPicker({
  favorites,
  catalog,
  existing,
  chosen,
  onToggle,
}: {
  favorites: readonly CatalogItem[];
  catalog: readonly CatalogItem[];
  existing: readonly string[];
  chosen: readonly string[];
  onToggle: (fullName: string) => void;
}) {
  const [segment, setSegment] = useState<Segment>(favorites.length > 0 ? 'saved' : 'catalog');
  const [text, setText] = useState('');
  const source = segment === 'saved' ? favorites : catalog;
  const shown = useMemo(() => (text.trim() ? rankItems(source, text) : source), [source, text]);
  const inList = useMemo(() => new Set(existing.map((repo) => repo.toLowerCase())), [existing]);
  return (
    <div className="setup-picker">
      <div className="picker-head">
        <div className="segments" role="group" aria-label="添加来源">
          {(
            [
              ['saved', '从收藏添加'],
              ['catalog', '应用目录'],
            ] as const
          ).map(([key, label]) => (
            <button key={key} type="button" className="segment" aria-pressed={segment === key} onClick={() => setSegment(key)}>
              {label}
            </button>
          ))}
        </div>
        <span role="status">已选 {chosen.length} 项</span>
      </div>
      <input
        type="search"
        className="field"
        aria-label="搜索待添加应用"
        placeholder={segment === 'saved' ? '搜索已收藏的应用' : '搜索本机平台的应用'}
        value={text}
        onChange={(event) => setText(event.target.value)}
      />
      {shown.length > 0 ? (
        <ul className="picker-rows">
          {shown.map((item) => {
            const present = inList.has(item.fullName.toLowerCase());
            return (
              <li key={item.fullName}>
                <label className={present ? 'present' : undefined}>
                  <input
                    type="checkbox"
                    checked={present || chosen.includes(item.fullName)}
                    disabled={present}
                    onChange={() => onToggle(item.fullName)}
                  />
                  <ProjectIcon item={item} />
                  <span className="row-text">
                    <strong title={item.title}>{item.title}</strong>
                    <small title={item.fullName}>{item.fullName}</small>
                  </span>
                  {present && <span className="tag">已在清单</span>}
                </label>
              </li>
            );
          })}
        </ul>
      ) : (
        <p className="picker-empty">
          {segment === 'saved' ? '没有匹配的收藏，可切换到应用目录。' : '没有匹配的应用，请换个关键词。'}
        </p>
      )}
    </div>
  );
}
