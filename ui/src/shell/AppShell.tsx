import { Suspense, useCallback, useEffect, useMemo, useRef, useState, type ComponentType } from 'react';
import {
  ArrowLeftRight,
  BookOpen,
  ChartNoAxesColumn,
  ChevronLeft,
  Compass,
  Download,
  Heart,
  LayoutGrid,
  LibraryBig,
  LoaderCircle,
  RefreshCw,
  Settings2,
  Sparkles,
  type LucideIcon,
} from 'lucide-react';
import { applyChartStars, listCatalog, type CatalogItem } from '../shared/catalog';
import { useChart } from '../shared/chart';
import { monthlyOnly } from '../shared/monthly';
import { useMonthlyState } from '../shared/monthlyState';
import { AssistantSetting } from '../shared/assistant/AssistantSetting';
import { ModelSettingsDialog } from '../shared/assistant/ModelSettingsDialog';
import { useAssistant } from '../shared/assistant/useAssistant';
import { parseRepoAddress } from '../shared/routes';
import { rankItems } from '../shared/search';
import { isBusyTransfer, mergeTransfer } from '../shared/transfers';
import { failureText, invokeCommand, listenTransfers } from './commands';
import { useSoftware } from './software/useSoftware';
import { SearchBox } from './SearchBox';
import type { Actions, MonthlyState, PageKey, ShelfKey, ShellSlots, ViewInputs, ViewKey } from './slots';
import { extendListings, listingsKey, storedListings, writeStored, type Listings } from './storage';
import type { Catalog, Startup, Transfer } from './types';
import { useRoute } from './useRoute';
import { useTheme } from './useTheme';
import { useToast } from './useToast';
import { useUpdate, type Update } from './update/useUpdate';

const views: { key: ViewKey; label: string; icon: LucideIcon }[] = [
  { key: 'explore', label: '发现', icon: Compass },
  { key: 'apps', label: '应用分类', icon: LayoutGrid },
  { key: 'alternatives', label: '开源替代', icon: ArrowLeftRight },
  { key: 'assistant', label: 'AI 助手', icon: Sparkles },
  { key: 'charts', label: '热门排行', icon: ChartNoAxesColumn },
  { key: 'monthly', label: '每月精选', icon: BookOpen },
  { key: 'saved', label: '我的收藏', icon: Heart },
  { key: 'downloads', label: '下载中心', icon: Download },
  { key: 'library', label: '软件库', icon: LibraryBig },
  { key: 'settings', label: '设置', icon: Settings2 },
];
const shelves: readonly string[] = ['picks', 'arrivals', 'essentials', 'recent'];
const isShelf = (page: string): page is ShelfKey => shelves.includes(page);

// The catalog date: local time in the zh-CN style.
function catalogDate(generatedAt: string): string {
  const moment = new Date(generatedAt);
  if (Number.isNaN(moment.getTime())) return generatedAt;
  return moment.toLocaleString('zh-CN', {
    year: 'numeric',
    month: '2-digit',
    day: '2-digit',
    hour: '2-digit',
    minute: '2-digit',
  });
}

// The items the interface lists for a catalog: this platform's apps, then the monthly-only projects.
const listedCount = (catalog: Catalog, platform: string) => {
  const items = listCatalog(catalog.apps, platform);
  return items.length + monthlyOnly(items).length;
};

// The running interface: side bar, toolbar, content area, dialogs and toast; it owns what the
// views share and hands it to the components plugged into its slots (slots.ts).
export function AppShell({ payload, slots = {} }: { payload: Startup; slots?: ShellSlots }) {
  const platform = payload.machine.platform;
  const [machine, setMachine] = useState(payload.machine);
  const [catalog, setCatalog] = useState(payload.catalog);
  const [saved, setSaved] = useState(payload.saved);
  const [transferList, setTransferList] = useState(payload.history);
  const [listings, setListings] = useState<Listings>(() =>
    extendListings(storedListings(platform), payload.catalog.apps, platform, Date.now()),
  );
  const [syncing, setSyncing] = useState(false);
  const [view, setView] = useState<ViewKey | ShelfKey>('explore');
  const [shelf, setShelf] = useState<ShelfKey>('picks');
  const [text, setTextState] = useState('');
  const [filter, setFilter] = useState('');
  const [scenario, setScenario] = useState<string | null>(null);
  const [theme, setTheme] = useTheme();
  const toast = useToast();
  const { notice } = toast;
  const route = useRoute(toast.clear);
  const chart = useChart(payload.charts);
  const monthly: MonthlyState = useMonthlyState(payload.monthly, notice);
  const assistant = useAssistant();
  const field = useRef<HTMLInputElement>(null);
  const content = useRef<HTMLElement>(null);
  const syncingRef = useRef(false);

  const updateRef = useRef<Update | null>(null);

  useEffect(() => {
    writeStored(listingsKey(platform), JSON.stringify(listings));
  }, [listings, platform]);

  const items = useMemo(
    () => listCatalog(applyChartStars(catalog.apps, catalog.generatedAt, chart.data), platform),
    [catalog, chart.data, platform],
  );
  const allItems = useMemo(() => [...items, ...monthlyOnly(items)], [items]);
  const index = useMemo(() => new Map(allItems.map((item) => [item.fullName, item])), [allItems]);

  const trimmed = text.trim();
  const page: PageKey = trimmed ? 'search' : view;
  const namedRepo = useMemo(() => parseRepoAddress(text), [text]);
  const matches = useMemo(() => {
    if (namedRepo) return [];
    if (!trimmed) return allItems;
    const pool = filter ? allItems.filter((item) => item.groups.includes(filter as never)) : allItems;
    return rankItems(pool, trimmed);
  }, [allItems, trimmed, filter, namedRepo]);

  const receive = useCallback((transfer: Transfer) => setTransferList((list) => mergeTransfer(list, transfer)), []);
  const busy = useMemo(
    () => new Set(transferList.filter(isBusyTransfer).map((transfer) => transfer.repo)),
    [transferList],
  );

  // The software on this computer and the self-update: each reads the other's marker when an
  // operation starts.
  const software = useSoftware({
    platform,
    items: allItems,
    invoke: invokeCommand,
    notice,
    busy,
    syncing: () => syncingRef.current,
    updateInstalling: () => updateRef.current?.operation === 'install',
  });
  const { scanning, installing, updates, checkInstalled } = software;
  const installed = software.inventory.versions;
  const update = useUpdate(
    { invoke: invokeCommand, transfers: transferList, installing: () => software.running().installing, receive, notice },
    platform,
  );
  updateRef.current = update;

  const favourites = useMemo(() => {
    const byLower = new Map(allItems.map((item) => [item.fullName.toLowerCase(), item.fullName]));
    return new Map(saved.map((name) => [byLower.get(name.toLowerCase()) ?? name, name]));
  }, [saved, allItems]);

  const setText = useCallback((next: string) => {
    setTextState((previous) => {
      if (!previous.trim() && next.trim()) setFilter('');
      return next;
    });
  }, []);

  const save = useCallback(
    (item: CatalogItem) => {
      const stored = favourites.get(item.fullName);
      const args = stored === undefined ? { repo: item.fullName, saved: true } : { repo: stored, saved: false };
      invokeCommand('favorite', args).then(
        (answer) => {
          setSaved(answer);
          notice(`${stored === undefined ? '已收藏' : '已取消收藏'} ${item.title}`);
        },
        (failure) => notice(failureText(failure)),
      );
    },
    [favourites, notice],
  );

  const actions = useMemo<Actions>(
    () => ({ platform, saved: new Set(favourites.keys()), installed, updates, busy, open: route.open, save }),
    [platform, favourites, installed, updates, busy, route.open, save],
  );

  const go = useCallback(
    (next: ViewKey | ShelfKey) => {
      route.closeDetails();
      setTextState('');
      setView(next);
      content.current?.scrollTo?.({ top: 0 });
    },
    [route],
  );
  const browse = useCallback(() => go('apps'), [go]);

  useEffect(() => {
    content.current?.scrollTo?.({ top: 0 });
  }, [page, text]);


  useEffect(() => {
    let live = true;
    let stop: (() => Promise<void>) | undefined;
    listenTransfers((transfer) => {
      receive(transfer);
      if (transfer.status === 'complete') notice(`下载完成 · ${transfer.name}`);
      else if (transfer.status === 'failed') notice(`下载失败 · ${transfer.name}`);
    }).then(
      (unlisten) => {
        if (live) stop = unlisten;
        else void unlisten().catch(() => {});
      },
      () => {
        if (live) notice('无法接收下载进度，请重新启动 Tavelo');
      },
    );
    return () => {
      live = false;
      void stop?.().catch(() => {});
    };
  }, [receive, notice]);

  const removeTransfer = useCallback(
    async (id: number) => {
      await invokeCommand('remove_transfer', { id });
      setTransferList((list) => list.filter((transfer) => transfer.id !== id));
      notice('已删除下载记录');
    },
    [notice],
  );

  const sync = useCallback(async () => {
    const running = software.running();
    if (syncingRef.current || running.scanning || running.installing) return;
    syncingRef.current = true;
    setSyncing(true);
    let label = '已同步目录并检查本机';
    try {
      const answer = await invokeCommand('sync_catalog');
      setListings((map) => extendListings(map, answer.apps, platform, Date.now()));
      const previous = catalog.generatedAt;
      setCatalog(answer);
      if (page !== 'library') {
        notice(answer.generatedAt === previous ? '应用目录已是最新' : `已更新目录，共 ${listedCount(answer, platform)} 个项目`);
      }
    } catch (failure) {
      label = '同步失败，已按本地目录检查';
      notice(`同步失败，继续使用本地目录。${failureText(failure)}`);
    }
    await checkInstalled(label);
    syncingRef.current = false;
    setSyncing(false);
  }, [catalog.generatedAt, page, platform, notice, checkInstalled, software]);

  // Once at start: the self-update check.
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void update.refresh();
  }, [update]);

  // The details dialog to show, if any.
  const detailsItem = useMemo(() => {
    if (route.opened) return index.get(route.opened.item.fullName) ?? route.opened.item;
    if (!route.routeId) return null;
    const wanted = route.routeId.toLowerCase();
    return allItems.find((item) => item.fullName.toLowerCase() === wanted) ?? null;
  }, [route.opened, route.routeId, index, allItems]);
  const showsPublic = !detailsItem && !!route.routeId;

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (detailsItem || showsPublic || document.querySelector('dialog[open]')) return;
      if (event.isComposing || event.keyCode === 229) return;
      if ((event.metaKey || event.ctrlKey) && event.key.toLowerCase() === 'k') {
        event.preventDefault();
        field.current?.focus();
        field.current?.select();
      } else if (event.key === 'Escape') {
        setTextState('');
        field.current?.blur();
      } else if (event.altKey && event.key === 'ArrowLeft' && !trimmed && isShelf(view)) {
        setView('explore');
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [detailsItem, showsPublic, trimmed, view]);

  const date = catalogDate(catalog.generatedAt);
  const badges: Partial<Record<ViewKey, number>> = {
    downloads: busy.size,
    library: software.remind ? updates.size : 0,
    settings: update.check?.available ? 1 : 0,
  };
  const current = isShelf(page) ? 'explore' : page;
  const searchFilter = useMemo(() => ({ value: filter, set: setFilter }), [filter]);
  const shelfSelect = useCallback((next: ShelfKey) => setShelf(next), []);
  const compare = useCallback(
    (title: string) => {
      setScenario(title);
      go('alternatives');
    },
    [go],
  );

  const slot = <K extends keyof ViewInputs>(key: K, inputs: ViewInputs[K], label: string) => {
    const View = slots.views?.[key] as ComponentType<ViewInputs[K]> | undefined;
    return View ? <View {...inputs} /> : <h1 className="page-title">{label}</h1>;
  };

  const listPage = page === 'apps' || page === 'charts' || page === 'search' || isShelf(page);
  let shown;
  if (namedRepo) {
    const Open = slots.openProject;
    shown = Open ? <Open key={namedRepo} repo={namedRepo} /> : null;
  } else if (listPage) {
    shown = (
      <ListSlot
        key={page}
        View={slots.views?.list}
        inputs={{
          page,
          catalog: allItems,
          compare,
          listings,
          searchFilter,
          chart,
          monthly,
          items: page === 'apps' || page === 'search' ? matches : items,
          actions,
          text: trimmed,
          notice,
        }}
      />
    );
  } else if (page === 'explore') {
    shown = slot('explore', { listings, shelf, select: shelfSelect, items, index, actions, go, monthly }, '发现');
  } else if (page === 'assistant') shown = slot('assistant', { items, actions, assistant }, 'AI 助手');
  else if (page === 'alternatives') {
    shown = slot('alternatives', { items, actions, selected: scenario, select: setScenario }, '开源替代');
  } else if (page === 'monthly') shown = slot('monthly', { monthly, index, actions }, '每月精选');
  else if (page === 'saved') {
    shown = slot('saved', { items: allItems, platforms: catalog.platforms, actions, browse, notice }, '我的收藏');
  } else if (page === 'library') {
    shown = slot(
      'library',
      {
        items: allItems,
        index,
        actions,
        scanning: scanning || syncing,
        scan: () => void sync(),
        browse,
        installing,
        inventory: software.inventory,
        checked: software.checked,
        date,
        packages: machine.packages,
        manage: (list, operation) => void software.manageApps(list, operation),
        remind: software.remind,
        toggleReminder: software.toggleReminder,
        ignore: software.ignore,
      },
      '软件库',
    );
  } else if (page === 'downloads') {
    shown = slot(
      'downloads',
      { receive, update, removeTransfer, showUpdate: () => go('settings'), history: transferList, index, actions, notice, browse },
      '下载中心',
    );
  } else {
    shown = slot(
      'settings',
      {
        update,
        machine,
        onDirectory: (directory) => setMachine((old) => ({ ...old, directory })),
        theme,
        onTheme: setTheme,
        count: allItems.length,
        date,
        sync: () => void sync(),
        syncing: syncing || scanning || !!installing,
        notice,
        assistant: <AssistantSetting assistant={assistant} />,
      },
      '设置',
    );
  }

  const Details = slots.details;
  const PublicDetails = slots.publicDetails;
  const Reader = slots.monthlyReader;
  const activeTransfer = (matchRepo: (repo: string) => boolean) =>
    transferList.find((transfer) => matchRepo(transfer.repo) && (isBusyTransfer(transfer) || transfer.status === 'paused'));

  let overlay = null;
  if (detailsItem) {
    overlay = Details ? (
      <Details
        key={detailsItem.fullName}
        items={allItems}
        issue={monthly.data.issues.find((issue) => issue.number === detailsItem.projectIssue)}
        catalog={catalog}
        item={detailsItem}
        machine={machine}
        actions={actions}
        focusFile={route.opened?.focusFile ?? false}
        transfer={activeTransfer((repo) => repo === detailsItem.fullName)}
        installing={installing}
        checking={scanning || syncing}
        managed={software.inventory.managed.includes(detailsItem.fullName)}
        install={() =>
          void software.manageApps([detailsItem], Object.hasOwn(installed, detailsItem.fullName) ? 'upgrade' : 'install')
        }
        close={route.closeDetails}
        downloads={() => go('downloads')}
        onDownload={receive}
        toast={toast.text}
        notice={notice}
        assistant={assistant}
      />
    ) : (
      <Toast text={toast.text} />
    );
  } else if (showsPublic && route.routeId) {
    const repo = route.routeId;
    overlay = PublicDetails ? (
      <PublicDetails
        key={repo}
        repo={repo}
        close={route.closeDetails}
        machine={machine}
        onDownload={receive}
        downloads={() => go('downloads')}
        transfer={activeTransfer((name) => name.toLowerCase() === repo.toLowerCase())}
      />
    ) : (
      <Toast text={toast.text} />
    );
  } else overlay = <Toast text={toast.text} />;

  const syncDisabled = syncing || scanning || !!installing;
  return (
    <div className="shell" data-ready="">
      <aside className="sidebar">
        <button type="button" className="brand" aria-label="Tavelo 首页" onClick={() => go('explore')}>
          <img src="/tavelo.svg" width={28} height={28} alt="" />
          <span>Tavelo</span>
        </button>
        <nav aria-label="主导航">
          {views.filter(({ key }) => key !== 'assistant' || !assistant.disabled).map(({ key, label, icon: Icon }) => (
            <button
              key={key}
              type="button"
              className="nav-entry"
              aria-label={label}
              title={label}
              aria-current={current === key ? 'page' : undefined}
              onClick={() => go(key)}
            >
              <Icon size={18} strokeWidth={1.75} aria-hidden="true" />
              <span className="nav-label">{label}</span>
              {(badges[key] ?? 0) > 0 && <span className="badge">{badges[key]}</span>}
            </button>
          ))}
        </nav>
      </aside>
      <div className="workspace">
        <header className="toolbar">
          {isShelf(page) && (
            <button type="button" className="icon-button" aria-label="返回发现" onClick={() => go('explore')}>
              <ChevronLeft size={18} aria-hidden="true" />
            </button>
          )}
          <SearchBox text={text} setText={setText} matches={matches} field={field} />
          {installing && (
            <button type="button" className="link" title={installing} onClick={() => go('library')}>
              <LoaderCircle className="spin" size={16} aria-hidden="true" />
              软件管理进度
            </button>
          )}
          <button
            type="button"
            className="button"
            aria-label="同步目录"
            title={`当前目录生成于 ${date}`}
            disabled={syncDisabled}
            onClick={() => void sync()}
          >
            <RefreshCw className={syncing ? 'spin' : undefined} size={16} aria-hidden="true" />
            {syncing ? '同步中…' : '同步目录'}
          </button>
        </header>
        <main className={`content ${namedRepo ? 'open-project' : listPage ? 'list' : page}`} ref={content}>
          <Suspense fallback={<div className="view-loading" aria-busy="true" />}>
            {shown}
          </Suspense>
        </main>
      </div>
      <Suspense fallback={<Toast text={toast.text} />}>{overlay}</Suspense>
      {Reader && (
        <Suspense fallback={null}>
          <Reader monthly={monthly} items={allItems} actions={actions} assistant={assistant} />
        </Suspense>
      )}
      {assistant.open && <ModelSettingsDialog assistant={assistant} />}
    </div>
  );
}

// The list view of a page, or the page's title while no list view is plugged in.
function ListSlot({ View, inputs }: { View?: ComponentType<ViewInputs['list']>; inputs: ViewInputs['list'] }) {
  if (View) return <View {...inputs} />;
  return <h1 className="page-title">{inputs.page}</h1>;
}

function Toast({ text }: { text: string }) {
  return (
    <div className="toast-area" role="status" aria-live="polite">
      {text && <p className="toast">{text}</p>}
    </div>
  );
}
