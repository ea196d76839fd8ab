import { Check, CircleHelp, Minus, X } from 'lucide-react';
import { curatedTitle, type CatalogItem } from '../../shared/catalog';
import { ProjectIcon } from '../../shared/ProjectIcon';
import { platformCoverage, otherPlatform } from './setupLists';

const labels: Record<string, string> = { macos: 'macOS', windows: 'Windows' };

// Which of a list's repositories this computer's platform and the other one get a download for.
export function SetupListTable({
  repos,
  platforms,
  platform,
  lookup,
  onOpen,
  onRemove,
  locked = false,
}: {
  repos: readonly string[];
  platforms: Readonly<Record<string, readonly string[]>>;
  platform: string;
  lookup: ReadonlyMap<string, CatalogItem>;
  onOpen?: (item: CatalogItem) => void;
  onRemove?: (repo: string) => void;
  locked?: boolean;
}) {
  const coverage = platformCoverage(repos, platforms, platform);
  const here = labels[platform] ?? platform;
  const there = labels[otherPlatform(platform)];
  const unlisted = coverage.rows.filter((row) => !row.listed);
  const monthly = unlisted.filter((row) => lookup.get(row.repo.toLowerCase())?.projectIssue != null).length;
  const others = unlisted.length - monthly;
  return (
    <div className="setup-table">
      <p className="setup-summary">
        <span>
          本机 {here} {coverage.here} 项可用
        </span>
        <span>
          换到 {there} {coverage.other} 项可用
        </span>
        {monthly > 0 && (
          <span>
            <CircleHelp size={14} aria-hidden="true" />
            {monthly} 项需检查安装包
          </span>
        )}
        {others > 0 && (
          <span>
            <CircleHelp size={14} aria-hidden="true" />
            {others} 项未收录
          </span>
        )}
      </p>
      <table>
        <thead>
          <tr>
            <th scope="col">应用 · {coverage.rows.length}</th>
            <th scope="col">{here}</th>
            <th scope="col">{there}</th>
            {onRemove && (
              <th scope="col">
                <span className="visually-hidden">操作</span>
              </th>
            )}
          </tr>
        </thead>
        <tbody>
          {coverage.rows.map((row) => {
            const item = lookup.get(row.repo.toLowerCase());
            const title = item?.title ?? curatedTitle(row.repo);
            const opens = onRemove != null && item != null && onOpen != null;
            return (
              <tr key={row.repo}>
                <th scope="row">
                  <span className={opens ? 'setup-app opens' : 'setup-app'}>
                    {item ? <ProjectIcon item={item} /> : <span className="project-icon none" aria-hidden="true" />}
                    <span className="row-text">
                      {opens ? (
                        <button type="button" className="stretch" aria-label={`查看 ${title}`} onClick={() => onOpen(item)}>
                          <strong title={title}>{title}</strong>
                        </button>
                      ) : (
                        <strong title={title}>{title}</strong>
                      )}
                      <small title={row.repo}>{row.repo}</small>
                    </span>
                  </span>
                </th>
                {row.listed ? (
                  <>
                    <td>
                      <AvailabilityMark available={row.here} />
                    </td>
                    <td>
                      <AvailabilityMark available={row.other} />
                    </td>
                  </>
                ) : (
                  <td colSpan={2} className="setup-unlisted">
                    {item?.projectIssue != null ? '详情中检查' : '目录未收录'}
                  </td>
                )}
                {onRemove && (
                  <td>
                    <button
                      type="button"
                      className="icon-button"
                      title="移出清单"
                      aria-label={`移出 ${title}`}
                      disabled={locked}
                      onClick={() => onRemove(row.repo)}
                    >
                      <X size={16} aria-hidden="true" />
                    </button>
                  </td>
                )}
              </tr>
            );
          })}
        </tbody>
      </table>
      <p className="hint">按当前目录的安装文件判断。未提供或未收录的项目仍会保留。</p>
    </div>
  );
}

export function AvailabilityMark({ available }: { available: boolean }) {
  return available ? (
    <span className="mark success">
      <Check size={14} aria-hidden="true" />
      可用
    </span>
  ) : (
    <span className="mark">
      <Minus size={14} aria-hidden="true" />
      未提供
    </span>
  );
}
