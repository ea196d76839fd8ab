import { RotateCw } from 'lucide-react';
import type { Update } from './useUpdate';

// Opens the verified update package and quits; shown only while one is ready.
export function UpdateInstallButton({ update }: { update: Update }) {
  if (!update.ready) return null;
  const installing = update.operation === 'install';
  return (
    <button
      type="button"
      className="button primary"
      title="打开磁盘映像后退出 Tavelo，请拖入“应用程序”替换旧版"
      disabled={update.operation !== null}
      onClick={() => void update.install()}
    >
      <RotateCw size={16} aria-hidden="true" className={installing ? 'spin' : undefined} />
      {installing ? '正在打开…' : '打开 DMG 并退出'}
    </button>
  );
}
