import { useEffect, useId, useRef, type ReactNode } from 'react';
import { showModal } from './showModal';
import './controls.css';

// A modal dialog shown as soon as it mounts. Escape (the dialog's cancel) calls `onClose` unless
// `locked`; `initial` names the element that takes the focus first (a CSS selector inside it).
export function Dialog({
  title,
  onClose,
  locked = false,
  initial,
  className = '',
  children,
}: {
  title: string;
  onClose: () => void;
  locked?: boolean;
  initial?: string;
  className?: string;
  children: ReactNode;
}) {
  const ref = useRef<HTMLDialogElement>(null);
  const heading = useId();
  const state = useRef({ onClose, locked });
  state.current = { onClose, locked };

  useEffect(() => {
    const dialog = ref.current!;
    const hide = showModal(dialog);
    const first = initial ? dialog.querySelector<HTMLElement>(initial) : null;
    first?.focus();
    return hide;
  }, [initial]);

  const cancel = (event: { preventDefault: () => void }) => {
    event.preventDefault();
    if (!state.current.locked) state.current.onClose();
  };

  return (
    <dialog
      ref={ref}
      className={`dialog ${className}`.trim()}
      aria-modal="true"
      aria-labelledby={heading}
      onCancel={cancel}
      onKeyDown={(event) => {
        if (event.key === 'Escape') cancel(event);
      }}
    >
      <h2 id={heading}>{title}</h2>
      {children}
    </dialog>
  );
}
