import { useEffect, useMemo, useRef, useState } from 'react';
import { Folder, PenLine, Trash2, X } from 'lucide-react';
import { failureText, invokeCommand } from '../../shell/commands';
import { EmptyState } from '../../shared/EmptyState';
import { AppGrid } from '../../shared/AppGrid';
import type { CatalogItem } from '../../shared/catalog';
import type { ViewInputs } from '../../shell/slots';
import { SetupListEditor, type Editor } from './SetupListEditor';
import { SetupListTable } from './SetupListTable';
import { readSetupListFile, type SetupList } from './setupLists';
import '../../shared/controls.css';
import './saved.css';

export type SavedProps = ViewInputs['saved'];

// The favourites and the setup lists, with their import, export and editing.
export function SavedView({ items, platforms, actions, browse, notice }: SavedProps) {
  const [lists, setLists] = useState<SetupList[] | null>(null);
  const [error, setError] = useState('');
  const [tab, setTab] = useState<'saved' | 'lists'>('saved');
  const [selected, setSelected] = useState<number | null>(null);
  const [editor, setEditor] = useState<Editor | null>(null);
  const [exported, setExported] = useState('');
  const [busy, setBusy] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);

  useEffect(() => {
    let shown = true;
    invokeCommand('get_setup_lists').then(
      (answer) => shown && setLists(answer),
      (failure) => shown && setError(`读取清单失败，请重新打开我的收藏。${failureText(failure)}`),
    );
    return () => {
      shown = false;
    };
  }, []);

  const lookup = useMemo(() => {
    const map = new Map<string, CatalogItem>();
    for (const item of items) if (!map.has(item.fullName.toLowerCase())) map.set(item.fullName.toLowerCase(), item);
    return map;
  }, [items]);
  const favorites = useMemo(
    () => [...actions.saved].map((name) => lookup.get(name.toLowerCase())).filter((item): item is CatalogItem => item != null),
    [actions.saved, lookup],
  );
  const shownList = lists?.find((list) => list.id === selected) ?? lists?.[0];

  const clearLines = () => {
    setError('');
    setExported('');
    notice('');
  };

  const importFile = async (file: File) => {
    setBusy(true);
    clearLines();
    const result = await readSetupListFile(file);
    if (result.ok) setEditor({ mode: '导入预览', file: result.value });
    else setError(`未导入。${result.error}`);
    setBusy(false);
  };

  const exportList = async (list: SetupList) => {
    setBusy(true);
    clearLines();
    try {
      setExported(await invokeCommand('export_setup_list', { id: list.id }));
    } catch (failure) {
      setError(`导出失败。${failureText(failure)}`);
    }
    setBusy(false);
  };

  const save = async (id: number | null, name: string, repos: string[]) => {
    const stored = await invokeCommand('save_setup_list', { id, name, repos });
    setLists((old) => {
      const current = old ?? [];
      return current.some((list) => list.id === stored.id)
        ? current.map((list) => (list.id === stored.id ? stored : list))
        : [...current, stored];
    });
    setSelected(stored.id);
    setTab('lists');
    setError('');
    setExported('');
    setEditor(null);
    notice('清单已保存');
  };

  const remove = async (id: number) => {
    await invokeCommand('delete_setup_list', { id });
    setLists((old) => (old ?? []).filter((list) => list.id !== id));
    setSelected(null);
    setEditor(null);
    notice('清单已删除');
  };

  const reveal = () => invokeCommand('reveal', { id: null }).catch((failure) => notice(failureText(failure)));
  const closed = lists === null || busy;

  return (
    <section className="view-page saved-view" aria-labelledby="saved-title">
      <header className="view-head">
        <h1 id="saved-title">我的收藏</h1>
        <div className="view-tools">
          <input
            ref={chooser}
            type="file"
            hidden
            accept=".json,application/json"
            aria-label="选择清单文件"
            onChange={(event) => {
              const file = event.target.files?.[0];
              event.target.value = '';
              if (file) void importFile(file);
            }}
          />
          <button type="button" className="button" disabled={closed} onClick={() => chooser.current?.click()}>
            导入清单
          </button>
          <button type="button" className="button primary" disabled={closed} onClick={() => setEditor({ mode: '新建清单' })}>
            新建清单
          </button>
        </div>
      </header>

      <div className="tabs">
        <button type="button" className="tab" aria-pressed={tab === 'saved'} onClick={() => setTab('saved')}>
          全部收藏 {favorites.length}
        </button>
        <button type="button" className="tab" aria-pressed={tab === 'lists'} onClick={() => setTab('lists')}>
          {lists ? `装机清单 ${lists.length}` : '装机清单'}
        </button>
      </div>

      {error && (
        <p className="error-line" role="alert">
          {error}
        </p>
      )}

      {exported && (
        <div className="export-notice" role="status">
          <span title={exported}>已导出至 {exported}</span>
          <button type="button" className="link" onClick={reveal}>
            <Folder size={16} aria-hidden="true" />
            打开文件夹
          </button>
          <button type="button" className="icon-button" aria-label="关闭导出提示" onClick={() => setExported('')}>
            <X size={16} aria-hidden="true" />
          </button>
        </div>
      )}

      {tab === 'saved' ? (
        favorites.length > 0 ? (
          <AppGrid items={favorites} actions={actions} />
        ) : (
          <EmptyState title="还没有收藏" text="点击应用旁的爱心，就能在这里找到它。">
            <button type="button" className="button primary" onClick={browse}>
              浏览应用
            </button>
          </EmptyState>
        )
      ) : lists === null ? (
        !error && <p className="hint">正在读取清单…</p>
      ) : !shownList ? (
        <EmptyState
          title="按用途整理装机清单"
          text="从收藏或应用目录挑选软件，也可以导入另一台电脑的清单，查看 Windows 和 macOS 支持情况。"
        />
      ) : (
        <>
          <div className="setup-tools">
            <select
              className="field"
              aria-label="切换清单"
              value={shownList.id}
              disabled={busy}
              onChange={(event) => setSelected(Number(event.target.value))}
            >
              {lists.map((list) => (
                <option key={list.id} value={list.id}>
                  {list.name}
                </option>
              ))}
            </select>
            <button
              type="button"
              className="icon-button"
              aria-label="重命名"
              title="重命名"
              disabled={busy}
              onClick={() => setEditor({ mode: '重命名', list: shownList })}
            >
              <PenLine size={16} aria-hidden="true" />
            </button>
            <button
              type="button"
              className="icon-button"
              aria-label="删除清单"
              title="删除清单"
              disabled={busy}
              onClick={() => setEditor({ mode: '删除清单', list: shownList })}
            >
              <Trash2 size={16} aria-hidden="true" />
            </button>
            <span className="spacer" />
            <button type="button" className="button" disabled={busy} onClick={() => void exportList(shownList)}>
              导出清单
            </button>
            <button
              type="button"
              className="button"
              disabled={busy}
              onClick={() => setEditor({ mode: '添加应用', list: shownList })}
            >
              添加应用
            </button>
          </div>
          {shownList.repos.length > 0 ? (
            <SetupListTable
              repos={shownList.repos}
              platforms={platforms}
              platform={actions.platform}
              lookup={lookup}
              onOpen={actions.open}
              onRemove={(repo) => setEditor({ mode: '移出清单', list: shownList, repo })}
              locked={busy}
            />
          ) : (
            <EmptyState title="清单还是空的" text="点击「添加应用」，从收藏或应用目录中选择。" />
          )}
        </>
      )}

      {editor && lists && (
        <SetupListEditor
          editor={editor}
          lists={lists}
          favorites={favorites}
          catalog={items}
          platforms={platforms}
          platform={actions.platform}
          lookup={lookup}
          onClose={() => setEditor(null)}
          onSave={save}
          onDelete={remove}
        />
      )}
    </section>
  );
}
