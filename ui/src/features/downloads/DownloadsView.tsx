import { UpdateInstallButton } from '../../shell/update/UpdateInstallButton';
import { AlertTriangle, ArrowRight, CheckCircle2, FolderOpen, LoaderCircle, Pause, Play, RotateCw, Repeat, Trash2, X } from 'lucide-react';
import { useState } from 'react';
import { mirrorHost } from '../../data/about';
import { formatSize } from '../../shared/format';
import { ProjectIcon } from '../../shared/ProjectIcon';
import { openRepo } from '../../shared/routes';
import { isBusyTransfer } from '../../shared/transfers';
import { failureText, invokeCommand } from '../../shell/commands';
import type { ViewInputs } from '../../shell/slots';
import type { Transfer } from '../../shell/types';
import { TransferProgress } from './TransferProgress';
import { percentOf, rowActions, showsProgress, isPinned, transferStatusText, updateRepository, type RowAction } from './transferRows';
import '../../shared/controls.css';
import './downloads.css';

type Inputs = ViewInputs['downloads'];

const createdText = (seconds: number) =>
  new Date(seconds * 1000).toLocaleString('zh-CN', { year: 'numeric', month: 'numeric', day: 'numeric', hour: '2-digit', minute: '2-digit' });

// The download queue and history: one row per transfer, newest first, with its actions.
export function DownloadsView({ receive, update, removeTransfer, showUpdate, history, index, actions, notice, browse }: Inputs) {
  const installingUpdate = update.operation === 'install';
  const [resuming, setResuming] = useState<ReadonlySet<number>>(new Set());
  const [selected, setSelected] = useState<readonly number[]>([]);

  const send = (name: 'pause' | 'cancel' | 'reveal', id: number | null) => {
    invokeCommand(name, { id }).catch((failure) => notice(failureText(failure)));
  };
  const resume = (record: Transfer, source?: 'github' | 'mirror') => {
    setResuming((held) => new Set(held).add(record.id));
    invokeCommand('resume_download', source ? { id: record.id, source } : { id: record.id })
      .then(receive, (failure) => notice(failureText(failure)))
      .finally(() =>
        setResuming((held) => {
          const next = new Set(held);
          next.delete(record.id);
          return next;
        }),
      );
  };
  const remove = (id: number) => removeTransfer(id).catch((failure) => notice(failureText(failure)));

  const finished = history.filter((record) => record.status === 'complete' && record.repo !== updateRepository);
  const clear = async () => {
    const ids = selected;
    setSelected([]);
    for (const id of ids) {
      try {
        await removeTransfer(id);
      } catch (failure) {
        notice(failureText(failure));
        return;
      }
    }
    notice('已清理完成记录，文件仍保存在本机');
  };

  const head = (
    <div className="view-head">
      <h1 className="page-title">下载中心</h1>
      <button type="button" className="button" onClick={() => send('reveal', null)}>
        <FolderOpen size={16} aria-hidden="true" />
        打开文件夹
      </button>
    </div>
  );

  if (!history.length) {
    return (
      <div className="view-page downloads">
        {head}
        <div className="empty">
          <h2>暂时没有下载任务</h2>
          <p>下载进度和历史记录会显示在这里。</p>
          <button type="button" className="button" onClick={browse}>
            浏览应用 <ArrowRight size={16} aria-hidden="true" />
          </button>
        </div>
      </div>
    );
  }

  const busyCount = history.filter(isBusyTransfer).length;
  const pausedCount = history.filter((record) => record.status === 'paused').length;

  return (
    <div className="view-page downloads">
      {head}
      <div className="downloads-summary">
        <span>
          {busyCount} 个进行中{'\u3000'}
          {pausedCount} 个已暂停
        </span>
        {finished.length > 0 &&
          (selected.length ? (
            <span className="clear-confirm">
              保留本地文件
              <button type="button" className="link" disabled={installingUpdate} onClick={() => void clear()}>
                确认清理 {selected.length} 条
              </button>
              <button type="button" className="button small" onClick={() => setSelected([])}>
                取消
              </button>
            </span>
          ) : (
            <button type="button" className="link" onClick={() => setSelected(finished.map((record) => record.id))}>
              清理已完成记录
            </button>
          ))}
      </div>
      <ul className="transfer-list">
        {history.map((record) => {
          const item = index.get(record.repo);
          const title = record.repo === updateRepository ? 'Tavelo' : (item?.title ?? record.repo);
          const progress = showsProgress(record);
          const busy = isBusyTransfer(record);
          const isResuming = resuming.has(record.id);
          const run = (action: RowAction) => {
            switch (action.kind) {
              case 'pause':
                return (
                  <button key="pause" type="button" className="button small" onClick={() => send('pause', record.id)}>
                    <Pause size={14} aria-hidden="true" />
                    暂停
                  </button>
                );
              case 'resume':
                return (
                  <button key="resume" type="button" className="primary small" disabled={isResuming} onClick={() => resume(record)}>
                    {isResuming ? (
                      <LoaderCircle className="spin" size={14} aria-hidden="true" />
                    ) : record.status === 'paused' ? (
                      <Play size={14} aria-hidden="true" />
                    ) : (
                      <RotateCw size={14} aria-hidden="true" />
                    )}
                    {isResuming ? '核对中…' : action.label}
                  </button>
                );
              case 'switch':
                return (
                  <button
                    key="switch"
                    type="button"
                    className="button small"
                    disabled={isResuming}
                    title={action.source === 'github' ? '使用 GitHub 直连下载' : `使用第三方镜像 ${mirrorHost} 下载，完成后校验文件`}
                    onClick={() => resume(record, action.source)}
                  >
                    <Repeat size={14} aria-hidden="true" />
                    {action.source === 'github' ? '换直连' : '换镜像'}
                  </button>
                );
              case 'cancel':
                return (
                  <button key="cancel" type="button" className="button small" disabled={isResuming} onClick={() => send('cancel', record.id)}>
                    <X size={14} aria-hidden="true" />
                    取消
                  </button>
                );
              case 'reveal':
                return (
                  <button key="reveal" type="button" className="button small" onClick={() => send('reveal', record.id)}>
                    <FolderOpen size={14} aria-hidden="true" />
                    显示文件
                  </button>
                );
              case 'showUpdate':
                return (
                  <button key="update" type="button" className="button small" onClick={showUpdate}>
                    查看更新
                  </button>
                );
              case 'choose':
                return (
                  <button key="choose" type="button" className="button small" onClick={() => item && actions.open(item, true)}>
                    <RotateCw size={14} aria-hidden="true" />
                    重新选择
                  </button>
                );
              case 'remove':
                return (
                  <button
                    key="remove"
                    type="button"
                    className="icon-button small"
                    aria-label={`删除记录 ${record.name}`}
                    title={action.keepsFile ? '只移除记录，保留本地文件' : '移除记录和未完成的临时文件'}
                    disabled={isResuming || selected.includes(record.id) || installingUpdate}
                    onClick={() => void remove(record.id)}
                  >
                    <Trash2 size={15} aria-hidden="true" />
                  </button>
                );
            }
          };
          let iconButton;
          if (record.repo === updateRepository) {
            iconButton = (
              <button type="button" className="row-icon" aria-label="查看 Tavelo 更新" onClick={showUpdate}>
                <img src="/tavelo.svg" width={32} height={32} alt="" />
              </button>
            );
          } else if (item) {
            iconButton = (
              <button type="button" className="row-icon" aria-label={`查看 ${title}`} onClick={() => actions.open(item)}>
                <ProjectIcon item={item} />
              </button>
            );
          } else {
            iconButton = (
              <button type="button" className="row-icon" aria-label={`查看 ${record.repo}`} onClick={() => openRepo(record.repo)}>
                <ProjectIcon item={{ fullName: record.repo, title }} />
              </button>
            );
          }
          return (
            <li key={record.id} className={`transfer-row ${record.status}`} aria-label={title}>
              {iconButton}
              <div className="transfer-main">
                <div className="transfer-title">
                  <strong>{title}</strong>
                  {record.tag && <small className="transfer-tag">{record.tag}</small>}
                  <small className="transfer-name" title={record.name}>
                    {record.name}
                  </small>
                  <span className="transfer-state">
                    {record.status === 'complete' && <CheckCircle2 size={14} aria-hidden="true" />}
                    {record.status === 'failed' && <AlertTriangle size={14} aria-hidden="true" />}
                    {transferStatusText(record.status)}
                  </span>
                </div>
                {progress && <progress aria-label={`${record.name} 下载进度`} max={record.size || 1} value={record.done} />}
                <div className="transfer-line">
                  {progress && <strong>{percentOf(record)}%</strong>}
                  <span>{progress ? `${formatSize(record.done)} / ${formatSize(record.size)}` : formatSize(record.size)}</span>
                  {record.status === 'downloading' && <TransferProgress record={record} />}
                  {!busy && record.status !== 'paused' && <span>{createdText(record.created)}</span>}
                </div>
                {isPinned(record) && (
                  <p className="hint">
                    {record.mirror ? `第三方镜像 · ${mirrorHost}` : 'GitHub 直连'}
                    {busy && !record.expected ? ' · 无发布校验值，暂停后需重新下载' : ''}
                  </p>
                )}
                {record.message && record.message !== transferStatusText(record.status) && <p className="hint">{record.message}</p>}
                {record.status === 'complete' && record.digest && (
                  <details className="digest-box">
                    <summary>查看校验值</summary>
                    {record.expected?.startsWith('sha512:') && <p>发布方 SHA-512 · {record.expected.slice(7)}</p>}
                    <p>本地 SHA-256 · {record.digest}</p>
                  </details>
                )}
              </div>
              <div className="transfer-actions">
                {update.ready?.id === record.id && <UpdateInstallButton update={update} />}
                {rowActions(record, !!item).map(run)}
              </div>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
