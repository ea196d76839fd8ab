import { ChevronRight } from 'lucide-react';
import { arrivalsCaption, shelfLabels } from '../../data/shelves';
import { AppGrid } from '../../shared/AppGrid';
import { MonthlyGrid } from '../../shared/MonthlyTile';
import { rankItems } from '../../shared/search';
import { Shelf } from '../../shared/Shelf';
import { shelfItems } from '../../shared/shelves';
import type { ShelfKey, ViewInputs } from '../../shell/slots';
import { FeatureCarousel } from './FeatureCarousel';

const shelfKeys = Object.keys(shelfLabels) as ShelfKey[];

// "发现": the editor's picks, the four recommendation shelves, the newest monthly issue and
// the top of the star ranking.
export function ExploreView({ listings, shelf, select, items, index, actions, go, monthly }: ViewInputs['explore']) {
  const shelfList = shelfItems(shelf, items, actions.platform, listings);
  const newest = monthly.data.issues[0];
  const lower = new Map([...index.values()].map((item) => [item.fullName.toLowerCase(), item]));
  return (
    <div className="explore">
      <FeatureCarousel index={index} open={(item) => actions.open(item)} />
      <section className="recommend" aria-label="应用推荐">
        <div className="shelf-head">
          <div className="tabs" role="group" aria-label="推荐分区">
            {shelfKeys.map((key) => (
              <button key={key} type="button" className="tab" aria-pressed={shelf === key} onClick={() => select(key)}>
                {shelfLabels[key]}
              </button>
            ))}
          </div>
          {shelfList.length > 6 && (
            <button type="button" className="link" aria-label={`查看全部${shelfLabels[shelf]}`} onClick={() => go(shelf)}>
              查看全部 <ChevronRight size={14} aria-hidden="true" />
            </button>
          )}
        </div>
        {shelf === 'arrivals' && <p className="caption">{arrivalsCaption}</p>}
        {shelfList.length ? (
          <AppGrid items={shelfList.slice(0, 6)} actions={actions} />
        ) : (
          <p className="muted">当前平台暂无此类推荐。</p>
        )}
      </section>
      {newest && (
        <Shelf title={`HelloGitHub · 第 ${newest.number} 期`} action={() => go('monthly')}>
          <MonthlyGrid
            entries={newest.projects.slice(0, 4).map((project) => ({ project, number: newest.number }))}
            lower={lower}
            monthly={monthly}
            actions={actions}
          />
        </Shelf>
      )}
      <Shelf title="热门排行" action={() => go('charts')}>
        <AppGrid items={rankItems(items, '').slice(0, 6)} actions={actions} ranked />
      </Shelf>
    </div>
  );
}
