import { useEffect, useRef, useState, type KeyboardEvent, type RefObject } from 'react';
import { Search, X } from 'lucide-react';
import type { CatalogItem } from '../shared/catalog';
import { markTerms } from '../shared/markTerms';
import { ProjectIcon } from '../shared/ProjectIcon';
import { openRepo, parseRepoAddress } from '../shared/routes';
import { explainMatch } from '../shared/search';
import { storedSearchHistory, storeSearchHistory } from './storage';

const common = ['视频播放器', '剪贴板', '录屏', '远程桌面', '菜单栏管理', '翻译'];

interface Entry {
  id: string;
  commit: string;
  item?: CatalogItem;
}

// The toolbar's search field with its suggestions: five matches while text is present (after an
// arrow key), the history and common searches while it is blank.
export function SearchBox({
  text,
  setText,
  matches,
  field,
}: {
  text: string;
  setText: (text: string) => void;
  matches: readonly CatalogItem[];
  field: RefObject<HTMLInputElement | null>;
}) {
  const [history, setHistory] = useState(storedSearchHistory);
  const [open, setOpen] = useState(false);
  const [highlight, setHighlight] = useState<number | null>(null);
  const [composing, setComposing] = useState<string | null>(null);
  const box = useRef<HTMLDivElement>(null);
  const blank = text.trim() === '';

  const entries: Entry[] = blank
    ? [...history, ...common].map((value, at) => ({ id: `search-entry-${at}`, commit: value }))
    : matches.slice(0, 5).map((item, at) => ({ id: `search-entry-${at}`, commit: item.title, item }));
  const visible = open && composing === null && entries.length > 0 && (blank || highlight !== null);

  useEffect(() => {
    if (highlight === null || !visible) return;
    const frame = requestAnimationFrame(() =>
      document.getElementById(`search-entry-${highlight}`)?.scrollIntoView({ block: 'nearest' }),
    );
    return () => cancelAnimationFrame(frame);
  }, [highlight, visible]);

  const close = () => {
    setOpen(false);
    setHighlight(null);
  };

  const commit = (value: string) => {
    const repo = parseRepoAddress(value);
    const chosen = repo ?? value.trim();
    if (chosen) {
      const next = [chosen, ...history.filter((entry) => entry.toLowerCase() !== chosen.toLowerCase())].slice(0, 6);
      setHistory(next);
      storeSearchHistory(next);
    }
    setText(chosen);
    close();
    field.current?.blur();
    if (repo) openRepo(repo);
  };

  const type = (value: string) => {
    setText(value);
    setOpen(true);
    setHighlight(null);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (composing !== null || event.nativeEvent.isComposing || event.keyCode === 229) {
      event.stopPropagation();
      return;
    }
    if (event.key === 'Enter') {
      event.preventDefault();
      commit(visible && highlight !== null ? entries[highlight].commit : text);
    } else if (event.key === 'Escape' && visible) {
      event.stopPropagation();
      close();
    } else if ((event.key === 'ArrowDown' || event.key === 'ArrowUp') && entries.length > 0) {
      event.preventDefault();
      setOpen(true);
      const last = entries.length - 1;
      if (event.key === 'ArrowDown') setHighlight(highlight === null || highlight === last ? 0 : highlight + 1);
      else setHighlight(highlight === null || highlight === 0 ? last : highlight - 1);
    }
  };

  const clearHistory = () => {
    setHistory([]);
    storeSearchHistory([]);
    setHighlight(null);
  };

  const option = (entry: Entry, at: number) => {
    const explained = entry.item ? explainMatch(entry.item, text) : null;
    return (
      <div
        key={entry.id}
        id={entry.id}
        role="option"
        aria-selected={highlight === at}
        className={highlight === at ? 'suggestion current' : 'suggestion'}
        onClick={() => commit(entry.commit)}
      >
        {entry.item && explained ? (
          <>
            <ProjectIcon item={entry.item} />
            <span className="suggestion-text">
              <span className="suggestion-title">{markTerms(entry.item.title, explained.terms)}</span>
              <span className="suggestion-detail">{markTerms(explained.detail, explained.terms)}</span>
            </span>
          </>
        ) : (
          <span className="suggestion-title">{entry.commit}</span>
        )}
      </div>
    );
  };

  return (
    <div
      className="search-box"
      ref={box}
      onBlur={(event) => {
        if (!box.current?.contains(event.relatedTarget as Node | null)) close();
      }}
    >
      <Search className="search-glyph" size={16} aria-hidden="true" />
      <input
        ref={field}
        type="search"
        aria-label="搜索应用"
        placeholder="搜索本地目录和 GitHub，或粘贴仓库链接"
        maxLength={512}
        autoComplete="off"
        spellCheck={false}
        role="combobox"
        aria-expanded={visible}
        aria-controls="search-suggestions"
        aria-activedescendant={visible && highlight !== null ? entries[highlight].id : undefined}
        value={composing ?? text}
        onChange={(event) => {
          if (composing !== null) setComposing(event.target.value);
          else type(event.target.value);
        }}
        onCompositionStart={(event) => setComposing(event.currentTarget.value)}
        onCompositionEnd={(event) => {
          setComposing(null);
          type(event.currentTarget.value);
        }}
        onKeyDown={onKeyDown}
        onFocus={() => setOpen(true)}
        onClick={() => setOpen(true)}
      />
      {text ? (
        <button
          type="button"
          className="icon-button small"
          aria-label="清空搜索"
          onClick={() => {
            setText('');
            field.current?.focus();
          }}
        >
          <X size={14} aria-hidden="true" />
        </button>
      ) : (
        <kbd className="key-hint">⌘ K</kbd>
      )}
      {visible && (
        <div className="suggestions" onMouseDown={(event) => event.preventDefault()}>
          {blank && history.length > 0 && (
            <button type="button" className="link clear-history" aria-label="清空搜索历史" onClick={clearHistory}>
              清空
            </button>
          )}
          <div id="search-suggestions" role="listbox" aria-label="搜索建议">
            {blank ? (
              <>
                {history.length > 0 && (
                  <div role="group" aria-labelledby="search-history-head">
                    <div id="search-history-head" role="presentation" className="suggestion-head">
                      搜索历史
                    </div>
                    {entries.slice(0, history.length).map((entry, at) => option(entry, at))}
                  </div>
                )}
                <div role="group" aria-labelledby="search-common-head">
                  <div id="search-common-head" role="presentation" className="suggestion-head">
                    常用搜索
                  </div>
                  {entries.slice(history.length).map((entry, at) => option(entry, history.length + at))}
                </div>
              </>
            ) : (
              entries.map((entry, at) => option(entry, at))
            )}
          </div>
        </div>
      )}
    </div>
  );
}
