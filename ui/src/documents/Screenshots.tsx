import { ChevronLeft, ChevronRight, Maximize2, Minimize2, X } from 'lucide-react';
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { privateUserImageHost, rawHost, userImageHost, webHost } from './hosts';

// Only pictures on the code host's file and image hosts are shown.
function allowedShot(address: unknown): address is string {
  if (typeof address !== 'string') return false;
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return false;
  }
  if (url.protocol !== 'https:' || url.username || url.password || url.port) return false;
  if ([rawHost, userImageHost, privateUserImageHost].includes(url.hostname)) return true;
  return url.hostname === webHost && url.pathname.startsWith('/user-attachments/');
}

// The screenshot viewer: one picture at a time, arrows to step through, a modal viewer for the
// large picture; a picture that fails to load leaves the list.
export function Screenshots({ urls }: { urls: readonly unknown[] }) {
  const [failed, setFailed] = useState<ReadonlySet<string>>(new Set());
  const [at, setAt] = useState(0);
  const [viewing, setViewing] = useState(false);
  const [full, setFull] = useState(false);
  const viewer = useRef<HTMLDialogElement>(null);
  const shots = useMemo(() => [...new Set(urls.filter(allowedShot))].filter((url) => !failed.has(url)), [urls, failed]);

  useEffect(() => {
    const dialog = viewer.current;
    if (!dialog) return;
    if (viewing && !dialog.open) {
      if (typeof dialog.showModal === 'function') dialog.showModal();
      else dialog.setAttribute('open', '');
    }
    if (!viewing && dialog.open) {
      if (typeof dialog.close === 'function') dialog.close();
      else dialog.removeAttribute('open');
    }
  }, [viewing]);

  if (!shots.length) return null;
  const index = at % shots.length;
  const step = (by: number) => setAt((index + by + shots.length) % shots.length);
  const close = () => {
    setViewing(false);
    setFull(false);
  };
  const fail = (url: string) => setFailed((held) => new Set(held).add(url));
  const arrows = (event: KeyboardEvent) => {
    if (shots.length < 2) return;
    if (event.key === 'ArrowLeft') step(-1);
    else if (event.key === 'ArrowRight') step(1);
  };
  const navigation = shots.length > 1 && (
    <div className="shot-nav">
      <button type="button" className="icon-button small" aria-label="上一张" onClick={() => step(-1)}>
        <ChevronLeft size={16} aria-hidden="true" />
      </button>
      <span className="shot-count">
        {index + 1} / {shots.length}
      </span>
      <button type="button" className="icon-button small" aria-label="下一张" onClick={() => step(1)}>
        <ChevronRight size={16} aria-hidden="true" />
      </button>
    </div>
  );
  const current = shots[index];

  return (
    <section className="shots" aria-labelledby="shots-title" onKeyDown={arrows}>
      <div className="shots-head">
        <h4 id="shots-title">应用截图</h4>
        {navigation}
      </div>
      <button type="button" className="shot-frame" aria-label="放大截图" onClick={() => setViewing(true)}>
        <img src={current} alt={`应用截图 ${index + 1}`} referrerPolicy="no-referrer" onError={() => fail(current)} />
      </button>
      <dialog
        ref={viewer}
        className="shot-viewer"
        aria-label="查看大图"
        onCancel={(event) => {
          event.preventDefault();
          close();
        }}
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.preventDefault();
            event.stopPropagation();
            close();
          } else arrows(event);
        }}
        onClick={(event) => {
          if (event.target === event.currentTarget) close();
        }}
      >
        {viewing && (
          <>
            <div className="shots-head">
              <h4>应用截图</h4>
              {navigation}
              <button type="button" className="icon-button small" aria-label="关闭大图" onClick={close}>
                <X size={16} aria-hidden="true" />
              </button>
            </div>
            <button
              type="button"
              className={full ? 'shot-large full' : 'shot-large'}
              aria-label={full ? '适应窗口' : '查看原图'}
              onClick={() => setFull(!full)}
            >
              <img src={current} alt={`应用截图 ${index + 1}`} referrerPolicy="no-referrer" onError={() => fail(current)} />
              {full ? <Minimize2 size={16} aria-hidden="true" /> : <Maximize2 size={16} aria-hidden="true" />}
            </button>
          </>
        )}
      </dialog>
    </section>
  );
}
