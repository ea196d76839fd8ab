import { useMemo, useState } from 'react';
import { ArrowUp, Bell, BellOff, LoaderCircle, RefreshCw, Trash2 } from 'lucide-react';
import type { Inventory } from '../../shell/software/types';
import { EmptyState } from '../../shared/EmptyState';
import type { CatalogItem } from '../../shared/catalog';
import { ProjectIcon } from '../../shared/ProjectIcon';
import { rankItems } from '../../shared/search';
import type { ViewInputs } from '../../shell/slots';
import { historyMeta, historyOutcome, historyRows, libraryRow, metaLine, rowState, selectable, type LibraryRow } from './rows';
import { SoftwareConfirm, type Confirmation } from './SoftwareConfirm';
import '../../shared/controls.css';
import './library.css';

export type LibraryProps = ViewInputs['library'];

type Tab = '已安装' | '可更新' | '操作历史';

// The applications of the catalog found on this computer, their updates and the recorded actions.
export function LibraryView(props: LibraryProps) {
  const { items, index, actions, scanning, installing, inventory } = props;
  const [tab, setTabState] = useState<Tab>('已安装');
  const [query, setQueryState] = useState('');
  const [selection, setSelection] = useState<string[]>([]);
  const [confirmation, setConfirmation] = useState<Confirmation | null>(null);
  const [seen, setSeen] = useState(inventory);
  if (seen !== inventory) {
    setSeen(inventory);
    setSelection([]);
    setConfirmation(null);
  }
  const reset = () => {
    setSelection([]);
    setConfirmation(null);
  };
  const setTab = (next: Tab) => {
    setTabState(next);
    reset();
  };
  const setQuery = (next: string) => {
    setQueryState(next);
    reset();
  };

  const key = query.trim().toLowerCase();
  const locked = scanning || installing !== '';
  const managed = useMemo(() => new Set(inventory.managed), [inventory.managed]);
  const installedItems = useMemo(
    () => items.filter((item) => Object.hasOwn(actions.installed, item.fullName)),
    [items, actions.installed],
  );
  const rows = useMemo(() => {
    const ranked = key ? rankItems(installedItems, query) : installedItems;
    const shown = tab === '可更新' ? ranked.filter((item) => actions.updates.has(item.fullName)) : ranked;
    return shown.map((item) => libraryRow(item, actions.installed, actions.updates));
  }, [installedItems, key, query, tab, actions.installed, actions.updates]);
  const choosable = rows.filter((row) => selectable(row, managed, actions.busy));
  const chosen = choosable.filter((row) => selection.includes(row.item.fullName));
  const working = installing ? (index.get(installing)?.title ?? installing) : '';

  const toggle = (fullName: string, on: boolean) =>
    setSelection((old) => (on ? [...old, fullName] : old.filter((name) => name !== fullName)));

  const confirm = () => {
    if (!confirmation) return;
    const { items: chosenItems, uninstall } = confirmation;
    setConfirmation(null);
    setSelection([]);
    props.manage(chosenItems, uninstall ? 'uninstall' : 'upgrade');
  };

  return (
    <section className="view-page library-view" aria-labelledby="library-title">
      <header className="view-head">
        <h1 id="library-title">软件库</h1>
        <div className="view-tools">
          <button
            type="button"
            className="button"
            aria-pressed={props.remind}
            title="在软件库图标上显示可更新数"
            onClick={props.toggleReminder}
          >
            {props.remind ? <Bell size={16} aria-hidden="true" /> : <BellOff size={16} aria-hidden="true" />}
            更新提醒
          </button>
          <button type="button" className="button" disabled={locked} onClick={props.scan}>
            <RefreshCw size={16} aria-hidden="true" className={scanning ? 'spin' : undefined} />
            {scanning ? '检查中' : '全部检查'}
          </button>
        </div>
      </header>

      <div className="library-bar">
        <div className="tabs">
          {(['已安装', '可更新', '操作历史'] as const).map((name) => (
            <button key={name} type="button" className="tab" aria-pressed={tab === name} onClick={() => setTab(name)}>
              {name === '已安装' ? `已安装 ${installedItems.length}` : name === '可更新' ? `可更新 ${actions.updates.size}` : name}
            </button>
          ))}
        </div>
        <input
          type="search"
          className="field"
          aria-label="搜索软件库"
          placeholder={tab === '操作历史' ? '搜索操作历史' : '搜索已安装应用'}
          value={query}
          onChange={(event) => setQuery(event.target.value)}
        />
      </div>

      {working && (
        <p className="library-working" role="status">
          <LoaderCircle size={16} className="spin" aria-hidden="true" />
          正在处理 {working}
        </p>
      )}

      {tab === '操作历史' ? (
        <History inventory={inventory} index={index} query={key} />
      ) : (
        <>
          <div className="library-summary">
            <p role="status">{scanning ? '正在检查…' : props.checked || `本地目录 · ${props.date}`}</p>
            {choosable.length > 0 && (
              <button
                type="button"
                className="button primary"
                disabled={locked || chosen.length === 0}
                onClick={() => setConfirmation({ items: chosen.map((row) => row.item), uninstall: false })}
              >
                <ArrowUp size={16} aria-hidden="true" />
                {chosen.length > 0 ? `更新所选 (${chosen.length})` : '更新所选'}
              </button>
            )}
          </div>
          {rows.length > 0 ? (
            <>
              <ul className={`library-rows${choosable.length > 0 ? ' with-checks' : ''}`}>
                {rows.map((row) => (
                  <Row
                    key={row.item.fullName}
                    row={row}
                    checks={choosable.length > 0}
                    canSelect={choosable.includes(row)}
                    selected={selection.includes(row.item.fullName)}
                    managed={managed}
                    locked={locked}
                    busy={actions.busy.has(row.item.fullName)}
                    onToggle={toggle}
                    onOpen={actions.open}
                    onIgnore={(version) => {
                      setSelection((old) => old.filter((name) => name !== row.item.fullName));
                      props.ignore(row.item.fullName, version);
                    }}
                    onUninstall={() => setConfirmation({ items: [row.item], uninstall: true })}
                  />
                ))}
              </ul>
              <p className="hint">扫描系统和个人“应用程序”文件夹，仅支持勾选有 Homebrew Cask 记录的适配应用。版本对比以目录为准。</p>
            </>
          ) : scanning ? (
            <div className="library-loading">
              <LoaderCircle size={24} className="spin" aria-hidden="true" />
            </div>
          ) : key ? (
            <EmptyState title="没有匹配的应用" text="请更换关键词或切换到已安装。" />
          ) : tab === '可更新' ? (
            <EmptyState title="没有发现可用更新" text="仅比较可识别的稳定版本，已忽略的版本可在已安装中恢复。" />
          ) : (
            <EmptyState title="还没有匹配到应用" text="仅识别“应用程序”文件夹中与目录匹配的 .app。">
              <button type="button" className="button primary" onClick={props.browse}>
                浏览应用
              </button>
            </EmptyState>
          )}
        </>
      )}

      {confirmation && (
        <SoftwareConfirm
          confirmation={confirmation}
          versions={actions.installed}
          packages={props.packages}
          onCancel={() => setConfirmation(null)}
          onConfirm={confirm}
        />
      )}
    </section>
  );
}

function Row({
  row,
  checks,
  canSelect,
  selected,
  managed,
  locked,
  busy,
  onToggle,
  onOpen,
  onIgnore,
  onUninstall,
}: {
  row: LibraryRow<CatalogItem>;
  checks: boolean;
  canSelect: boolean;
  selected: boolean;
  managed: ReadonlySet<string>;
  locked: boolean;
  busy: boolean;
  onToggle: (fullName: string, on: boolean) => void;
  onOpen: (item: CatalogItem, focusFile?: boolean) => void;
  onIgnore: (version?: string) => void;
  onUninstall: () => void;
}) {
  const { item } = row;
  const meta = metaLine(row, managed);
  return (
    <li className="library-row" aria-label={item.title}>
      {checks && (
        <span className="check-cell">
          {canSelect && (
            <input
              type="checkbox"
              aria-label={`选择 ${item.title}`}
              checked={selected}
              disabled={locked}
              onChange={(event) => onToggle(item.fullName, event.target.checked)}
            />
          )}
        </span>
      )}
      <div className="row-info">
        <ProjectIcon item={item} />
        <span className="row-text">
          <button type="button" className="stretch" aria-label={`查看 ${item.title}`} onClick={() => onOpen(item)}>
            <strong title={item.title}>{item.title}</strong>
          </button>
          <small title={meta}>{meta}</small>
        </span>
      </div>
      <span className={`row-state${row.update ? ' available' : ''}`}>{rowState(row)}</span>
      <span className="row-actions">
        {(row.update || row.ignored) && (
          <button
            type="button"
            className="link"
            disabled={locked}
            onClick={() => onIgnore(row.ignored ? undefined : (item.version ?? undefined))}
          >
            {row.ignored ? '恢复提醒' : '忽略此版'}
          </button>
        )}
        <button type="button" className="button" onClick={() => onOpen(item, true)}>
          {row.update ? '手动更新' : '查看详情'}
        </button>
        <button
          type="button"
          className="icon-button"
          aria-label={`卸载 ${item.title}`}
          title="前往系统卸载"
          disabled={locked || busy}
          onClick={onUninstall}
        >
          <Trash2 size={16} aria-hidden="true" />
        </button>
      </span>
    </li>
  );
}

function History({ inventory, index, query }: { inventory: Inventory; index: ReadonlyMap<string, CatalogItem>; query: string }) {
  const records = historyRows(inventory.history, query, index);
  return (
    <>
      <p className="hint">最近 100 条本机操作 · 打开卸载入口后，需在系统中完成卸载。</p>
      {records.length > 0 ? (
        <ul className="history-rows">
          {records.map((record) => {
            const item = index.get(record.repo);
            const outcome = historyOutcome(record);
            return (
              <li key={record.id} className="history-row">
                {item ? <ProjectIcon item={item} /> : <span className="project-icon none" aria-hidden="true" />}
                <span className="row-text">
                  <strong>{item?.title ?? record.repo}</strong>
                  <small>{historyMeta(record)}</small>
                  {record.error && <small className="error">{record.error}</small>}
                </span>
                <span className={outcome.failed ? 'outcome error' : 'outcome success'}>{outcome.text}</span>
              </li>
            );
          })}
        </ul>
      ) : (
        <EmptyState
          title={query ? '没有匹配的操作' : '还没有操作记录'}
          text="通过 Tavelo 调用包管理器或打开卸载入口后，结果会显示在这里。"
        />
      )}
    </>
  );
}
