import { Download, Folder, RefreshCw } from 'lucide-react';
import { runningVersion } from '../../data/about';
import { formatSize } from '../../shared/format';
import { failureText, invokeCommand } from '../../shell/commands';
import { updateAlert, updateStatusLine } from '../../shell/update/statusLine';
import { UpdateInstallButton } from '../../shell/update/UpdateInstallButton';
import type { Update } from '../../shell/update/useUpdate';

// The self-update card: the running version, the last check, and the package's download and install.
export function UpdateCard({ update, notice }: { update: Update; notice: (text: string) => void }) {
  const { check, operation, transfer, ready } = update;
  const moving = transfer != null && (transfer.status === 'queued' || transfer.status === 'downloading');
  const alert = updateAlert(update);
  const run = (call: Promise<unknown>) => call.catch((failure) => notice(failureText(failure)));
  return (
    <section className="card update-card" aria-labelledby="update-title">
      <h2 id="update-title">Tavelo 更新</h2>
      <p className="update-status">{updateStatusLine(update, runningVersion)}</p>
      {alert && (
        <p className="error-line" role="alert">
          {alert}
        </p>
      )}
      <div className="card-buttons">
        <button type="button" className="button" disabled={operation !== null || moving} onClick={() => void update.refresh()}>
          <RefreshCw size={16} aria-hidden="true" className={operation === 'check' ? 'spin' : undefined} />
          检查更新
        </button>
      </div>
      {check?.available && (
        <div className="update-notes">
          {check.release.notes && <p className="notes">{check.release.notes}</p>}
          {moving ? (
            <>
              {transfer.message && <p>{transfer.message}</p>}
              <progress aria-label="Tavelo 更新下载进度" max={transfer.size} value={transfer.done} />
              <p className="numbers">
                {formatSize(transfer.done)} / {formatSize(transfer.size)}
              </p>
              <button type="button" className="link" onClick={() => void run(invokeCommand('cancel', { id: transfer.id }))}>
                取消下载
              </button>
            </>
          ) : (
            <>
              <p>
                {ready
                  ? '已通过 SHA-256 校验。打开磁盘映像后 Tavelo 将退出，请将新版拖入“应用程序”并替换旧版。'
                  : transfer?.status === 'failed'
                    ? transfer.message
                    : '下载后会校验 DMG 的 SHA-256。'}
              </p>
              <div className="card-buttons">
                <UpdateInstallButton update={update} />
                {ready && (
                  <button type="button" className="button" onClick={() => void run(invokeCommand('reveal', { id: ready.id }))}>
                    <Folder size={16} aria-hidden="true" />
                    显示文件
                  </button>
                )}
                <button
                  type="button"
                  className={ready ? 'link' : 'button primary'}
                  disabled={operation !== null}
                  onClick={() => void update.download()}
                >
                  <Download size={16} aria-hidden="true" />
                  {operation === 'download' ? '正在核对版本…' : transfer ? '重新下载' : '下载安装包'}
                </button>
              </div>
            </>
          )}
        </div>
      )}
    </section>
  );
}
