import { Dialog } from '../../shared/Dialog';
import type { CatalogItem } from '../../shared/catalog';
import { ProjectIcon } from '../../shared/ProjectIcon';

export interface Confirmation {
  items: CatalogItem[];
  uninstall: boolean;
}

// Asks before an uninstall entry is opened or a batch of upgrades runs; its lines are fixed when
// it opens.
export function SoftwareConfirm({
  confirmation,
  versions,
  packages,
  onCancel,
  onConfirm,
}: {
  confirmation: Confirmation;
  versions: Readonly<Record<string, string>>;
  packages: Readonly<Record<string, string>>;
  onCancel: () => void;
  onConfirm: () => void;
}) {
  const { items, uninstall } = confirmation;
  const title = uninstall ? `前往卸载 ${items[0].title}？` : `确认更新 ${items.length} 款应用？`;
  return (
    <Dialog title={title} onClose={onCancel} initial="[data-first]" className="software-confirm">
      {uninstall ? (
        <p>将在访达中选中应用。请自行核对后移至废纸篓，Tavelo 不会删除文件。</p>
      ) : (
        <>
          <p>将通过 Homebrew Cask 逐项更新。下方为目录版本，实际版本以包管理器为准。个别失败时继续下一项。</p>
          <ul className="confirm-list">
            {items.map((item) => (
              <li key={item.fullName}>
                <ProjectIcon item={item} />
                <span className="confirm-name">
                  <strong>{item.title}</strong>
                  <small>{packages[item.fullName] ?? ''}</small>
                </span>
                <span className="confirm-versions">
                  {versions[item.fullName] ?? ''} → {item.version ?? ''}
                </span>
              </li>
            ))}
          </ul>
        </>
      )}
      <div className="dialog-buttons">
        <button type="button" className="button" data-first="" onClick={onCancel}>
          取消
        </button>
        <button type="button" className="button primary" onClick={onConfirm}>
          {uninstall ? '在访达中显示' : '确认更新'}
        </button>
      </div>
    </Dialog>
  );
}
