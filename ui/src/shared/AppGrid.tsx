import { ArrowDown, Check, CircleArrowUp, LoaderCircle, Star } from 'lucide-react';
import { categoryLabels } from '../data/categories';
import type { GroupKey } from '../data/types';
import type { Actions } from '../shell/slots';
import { starText, type CatalogItem } from './catalog';
import { markTerms } from './markTerms';
import { ProjectIcon } from './ProjectIcon';
import { explainMatch } from './search';
import { SaveButton } from './SaveButton';

// The tile grid of catalog items; `ranked` numbers the tiles, `text` marks the query's terms.
export function AppGrid({
  items,
  actions,
  ranked = false,
  group,
  text,
}: {
  items: readonly CatalogItem[];
  actions: Actions;
  ranked?: boolean;
  group?: string;
  text?: string;
}) {
  return (
    <ol className={ranked ? 'app-grid ranked' : 'app-grid'}>
      {items.map((item, at) => (
        <AppTile key={item.fullName} item={item} actions={actions} position={ranked ? at + 1 : 0} group={group} text={text} long={ranked || !!text} />
      ))}
    </ol>
  );
}

function AppTile({
  item,
  actions,
  position,
  group,
  text,
  long,
}: {
  item: CatalogItem;
  actions: Actions;
  position: number;
  group?: string;
  text?: string;
  long: boolean;
}) {
  const { terms, detail } = text ? explainMatch(item, text) : { terms: [] as string[], detail: item.summary };
  const label = categoryLabels[(group || item.groups[0]) as GroupKey] ?? '';
  const saved = actions.saved.has(item.fullName);
  const busy = actions.busy.has(item.fullName);
  const installed = item.fullName in actions.installed;
  const update = actions.updates.has(item.fullName);
  const detailsOnly = (item.projectIssue !== undefined || !!item.access) && !busy && !installed;
  return (
    <li className="app-tile">
      {position > 0 && <span className="tile-rank">{position}</span>}
      <ProjectIcon item={item} />
      <span className="tile-text">
        <button type="button" className="tile-main tile-title" aria-label={`查看 ${item.title}`} title={item.title} onClick={() => actions.open(item)}>
          {markTerms(item.title, terms)}
        </button>
        <span className="tile-meta">
          {markTerms(label, terms)}
          <span aria-hidden="true"> · </span>
          {item.projectIssue !== undefined ? (
            `第 ${item.projectIssue} 期`
          ) : (
            <span className="stars">
              <Star size={12} aria-hidden="true" />
              {starText(item.stars)}
            </span>
          )}
        </span>
        {long && (
          <span className="tile-detail" title={detail}>
            {markTerms(detail, terms)}
          </span>
        )}
      </span>
      <div className="tile-actions">
        <SaveButton saved={saved} name={item.title} tip onClick={() => actions.save(item)} />
        {detailsOnly ? (
          <button type="button" className="get" aria-label={`${item.title} 详情`} onClick={() => actions.open(item)}>
            详情
          </button>
        ) : (
          <GetButton item={item} actions={actions} busy={busy} installed={installed} update={update} />
        )}
      </div>
    </li>
  );
}

function GetButton({
  item,
  actions,
  busy,
  installed,
  update,
}: {
  item: CatalogItem;
  actions: Actions;
  busy: boolean;
  installed: boolean;
  update: boolean;
}) {
  const state = busy ? '下载中' : update ? '更新' : installed ? '已安装' : '获取';
  const icon = busy ? (
    <LoaderCircle className="spin" size={13} aria-hidden="true" />
  ) : update ? (
    <CircleArrowUp size={13} aria-hidden="true" />
  ) : installed ? (
    <Check size={13} aria-hidden="true" />
  ) : (
    <ArrowDown size={13} aria-hidden="true" />
  );
  return (
    <button
      type="button"
      className={installed && !update ? 'get installed' : 'get'}
      aria-label={`${item.title} ${state}`}
      onClick={() => actions.open(item, !installed || update)}
    >
      {icon}
      {busy ? '下载中' : update ? '更新' : installed ? '已安装' : '获取'}
    </button>
  );
}
