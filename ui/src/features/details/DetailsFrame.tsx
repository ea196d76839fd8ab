import { X } from 'lucide-react';
import { useEffect, useRef, type ReactNode, type SyntheticEvent } from 'react';
import { showModal } from '../../shared/showModal';
import '../../shared/controls.css';
import './details.css';

// The modal frame of a project's details: shown while mounted, a close button in its corner,
// the backdrop closes it; `cancel` decides what Escape does.
export function DetailsFrame({
  label,
  close,
  cancel,
  children,
}: {
  label: string;
  close: () => void;
  cancel: () => void;
  children: ReactNode;
}) {
  const ref = useRef<HTMLDialogElement>(null);
  useEffect(() => showModal(ref.current!), []);
  const onCancel = (event: SyntheticEvent) => {
    if (event.target !== event.currentTarget) return;
    event.preventDefault();
    cancel();
  };
  return (
    <dialog
      ref={ref}
      className="details"
      aria-label={label}
      aria-modal="true"
      onCancel={onCancel}
      onKeyDown={(event) => {
        if (event.key === 'Escape' && !event.defaultPrevented) {
          event.preventDefault();
          cancel();
        }
      }}
      onClick={(event) => {
        if (event.target === event.currentTarget) close();
      }}
    >
      <button type="button" className="icon-button details-close" aria-label="关闭详情" onClick={close}>
        <X size={18} aria-hidden="true" />
      </button>
      <div className="details-body">{children}</div>
    </dialog>
  );
}
