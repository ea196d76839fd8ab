import { useMemo, useState, type ReactNode } from 'react';
import { ChevronDown, ExternalLink, LoaderCircle } from 'lucide-react';
import { categories, platformNames } from '../../data/categories';
import { arrivalsCaption } from '../../data/shelves';
import { AppGrid } from '../../shared/AppGrid';
import type { CatalogItem } from '../../shared/catalog';
import { monthlyMatches } from '../../shared/monthlySearch';
import { MonthlyGrid } from '../../shared/MonthlyTile';
import { RepoCard } from '../../shared/RepoCard';
import { mergeRemote, remoteTerm, useRepoSearch } from '../../shared/repoSearch';
import { queryTokens, rankItems, type Order } from '../../shared/search';
import { EmptyState, Shelf } from '../../shared/Shelf';
import { shelfItems } from '../../shared/shelves';
import { failureText, invokeCommand } from '../../shell/commands';
import type { ViewInputs } from '../../shell/slots';
import { AlternativeHint } from './AlternativeHint';
import { ChartStatus } from './ChartStatus';

const pageTitles = {
  apps: '全部应用',
  charts: '热门排行',
  picks: '精选应用',
  arrivals: '近期上架',
  essentials: '装机必备',
  recent: '近期活跃',
  search: '搜索结果',
} as const;

type Kind = '' | 'apps' | 'practical' | 'community' | 'github' | 'projects';

const sources: [string, Kind][] = [
  ['全部来源', ''],
  ['NilVarn', 'apps'],
  ['实用软件', 'practical'],
  ['GitHub 高星', 'github'],
  ['社区推荐', 'community'],
  ['月刊收录', 'projects'],
];

// The community caption names the one community list of this catalog.
const captions: Partial<Record<Kind, string>> = {
  practical: '从软件推荐清单和安装榜中精选。点「获取」查看适合本机的安装包。',
  github: '收录时至少有 5,000 个 GitHub 星标。点「获取」查看安装包，点「详情」了解使用或部署方式。',
  community: '从 HelloGitHub 的推荐中精选，不设星标门槛。',
  projects: '项目来自 HelloGitHub。打开详情后会检查适合本机的安装包。',
};

export function itemKind(item: CatalogItem): Exclude<Kind, ''> {
  if (item.projectIssue !== undefined) return 'projects';
  if (item.practical) return 'practical';
  if (item.community) return 'community';
  if (item.github) return 'github';
  return 'apps';
}

const pageSize = 36;

// One list page: all apps, the star ranking, the search results or a shelf, with filters,
// order, paging and, on the search page, the code-host and monthly results.
export function ListView(inputs: ViewInputs['list']) {
  const { page, catalog, items, actions, text, searchFilter, chart, monthly, listings, compare, notice } = inputs;
  const searching = page === 'search';
  const [ownGroup, setOwnGroup] = useState('');
  const [kind, setKind] = useState<Kind>('');
  const [order, setOrder] = useState<Order>('stars');
  const [count, setCount] = useState(pageSize);
  const group = searching ? searchFilter.value : ownGroup;
  const setGroup = searching ? searchFilter.set : setOwnGroup;

  const remote = useRepoSearch(searching ? remoteTerm(text) : '');
  const merged = useMemo(() => mergeRemote(items, catalog, remote.rows), [items, catalog, remote.rows]);

  const shown = useMemo(() => {
    let list = merged.local;
    if (kind) list = list.filter((item) => itemKind(item) === kind);
    if (group) list = list.filter((item) => item.groups.includes(group as never));
    if (searching) return order === 'stars' ? list : rankItems(list, '', order);
    if (page === 'apps' || page === 'charts') return rankItems(list, '', order);
    return shelfItems(page, list, actions.platform, listings);
  }, [merged.local, kind, group, searching, order, page, actions.platform, listings]);

  const monthlyFound = useMemo(
    () =>
      searching && !group && !kind
        ? monthlyMatches(monthly.data.issues, text, new Set(shown.map((item) => item.fullName.toLowerCase())))
        : [],
    [searching, group, kind, monthly.data.issues, text, shown],
  );
  const monthlyRepos = new Set(monthlyFound.map((match) => match.project.repo.toLowerCase()));
  const rows = merged.github.filter((row) => !monthlyRepos.has(row.fullName.toLowerCase()));
  const total = shown.length + monthlyFound.length + rows.length;
  const filtersVisible = !searching || merged.local.length > 0 || !!group || !!kind;
  const lower = useMemo(() => new Map(catalog.map((item) => [item.fullName.toLowerCase(), item])), [catalog]);

  const choose = (change: () => void) => {
    change();
    setCount(pageSize);
  };
  const starsLabel = searching ? '相关度优先' : kind === 'projects' ? '收录顺序' : kind ? '最受欢迎' : '默认排序';
  const moreOnGitHub = () => {
    invokeCommand('search_github', { query: text }).catch((failure) => notice(failureText(failure)));
  };

  return (
    <div className="list-page">
      <div className="page-head">
        <h1 className="page-title">
          {pageTitles[page]}
          {(total > 0 || (!remote.pending && !remote.error)) && <span className="count">{total}</span>}
        </h1>
        {remote.pending && (
          <span className="muted pending">
            <LoaderCircle className="spin" size={14} aria-hidden="true" />
            正在搜索 GitHub…
          </span>
        )}
        {remote.error && (
          <span className="error-line">
            {remote.error}
            <button type="button" className="link" onClick={remote.retry}>
              重试
            </button>
          </span>
        )}
        {page === 'apps' && <span className="muted">{platformNames[actions.platform] ?? actions.platform}</span>}
        {page === 'charts' && <ChartStatus chart={chart} items={items} />}
      </div>
      {page === 'charts' && <p className="caption">按 GitHub 星标数排序，在前台每 5 分钟自动刷新。</p>}
      {page === 'arrivals' && <p className="caption">{arrivalsCaption}</p>}

      {filtersVisible && page !== 'picks' && page !== 'essentials' && (
        <div className="filters">
          {searching && <h2 className="filters-title">本地目录</h2>}
          <select aria-label="应用分类" value={group} onChange={(event) => choose(() => setGroup(event.target.value))}>
            <option value="">全部分类</option>
            {categories.map((category) => (
              <option key={category.key} value={category.key}>
                {category.label}
              </option>
            ))}
          </select>
          {(page === 'apps' || searching) && (
            <>
              <select
                aria-label="目录来源"
                value={kind}
                onChange={(event) =>
                  choose(() => {
                    const next = event.target.value as Kind;
                    setKind(next);
                    if (next === 'projects' && order === 'recent') setOrder('stars');
                  })
                }
              >
                {sources.map(([label, value]) => (
                  <option key={label} value={value}>
                    {label}
                  </option>
                ))}
              </select>
              <select aria-label="排序" value={order} onChange={(event) => choose(() => setOrder(event.target.value as Order))}>
                <option value="stars">{starsLabel}</option>
                {kind !== 'projects' && <option value="recent">最近活跃</option>}
                <option value="name">名称排序</option>
              </select>
            </>
          )}
        </div>
      )}
      {kind && captions[kind] && <p className="caption">{captions[kind]}</p>}
      {searching && <AlternativeHint text={text} items={shown} compare={compare} />}

      {shown.length > 0 && (
        <AppGrid items={shown.slice(0, count)} actions={actions} text={text || undefined} group={group || undefined} ranked={page === 'charts'} />
      )}
      {searching && filtersVisible && shown.length === 0 && <p className="muted">当前筛选条件下没有匹配的本地应用。</p>}
      {!searching && total === 0 && <EmptyState search title="没有找到匹配的应用" detail="试试其他分类或选择全部分类。" />}
      {searching && total === 0 && !filtersVisible && !remote.pending &&
        (remote.error ? (
          <EmptyState search title="本地目录没有匹配的项目" detail="换个关键词搜索本地目录，或在网络恢复后重试。" />
        ) : (
          <EmptyState search title="没有找到匹配的项目" detail="试试其他关键词或粘贴 GitHub 仓库链接。" />
        ))}
      {shown.length > count && (
        <button type="button" className="button more" onClick={() => setCount(count + pageSize)}>
          加载更多 <ChevronDown size={15} aria-hidden="true" />
        </button>
      )}
      {monthlyFound.length > 0 && (
        <MonthlySection key={text} matches={monthlyFound} inputs={inputs} lower={lower} terms={queryTokens(text)} />
      )}
      {rows.length > 0 && (
        <RemoteSection drawnAsShelf={shown.length > 0 || monthlyFound.length > 0}>
          <div className="repo-list">
            {rows.map((row) => (
              <RepoCard key={row.fullName} row={row} />
            ))}
          </div>
          {remote.rows.length === 8 && (
            <button type="button" className="link" onClick={moreOnGitHub}>
              在 GitHub 网页查看更多 <ExternalLink size={13} aria-hidden="true" />
            </button>
          )}
        </RemoteSection>
      )}
    </div>
  );
}

function RemoteSection({ drawnAsShelf, children }: { drawnAsShelf: boolean; children: ReactNode }) {
  if (drawnAsShelf) return <Shelf title="GitHub 公开仓库">{children}</Shelf>;
  return (
    <section className="remote">
      <h2>GitHub 公开仓库</h2>
      {children}
    </section>
  );
}

function MonthlySection({
  matches,
  inputs,
  lower,
  terms,
}: {
  matches: ReturnType<typeof monthlyMatches>;
  inputs: ViewInputs['list'];
  lower: ReadonlyMap<string, CatalogItem>;
  terms: string[];
}) {
  const [count, setCount] = useState(pageSize);
  return (
    <Shelf title={`HelloGitHub 每月精选 · ${matches.length}`}>
      <MonthlyGrid entries={matches.slice(0, count)} lower={lower} monthly={inputs.monthly} actions={inputs.actions} terms={terms} />
      {matches.length > count && (
        <button type="button" className="button more" onClick={() => setCount(count + pageSize)}>
          加载更多项目 <ChevronDown size={15} aria-hidden="true" />
        </button>
      )}
    </Shelf>
  );
}
