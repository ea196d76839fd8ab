import { useEffect, useRef, type ReactNode } from 'react';
import { showModal } from '../../shared/showModal';

// A modal dialog shown while mounted; Escape, and a click on the backdrop, close it.
export function ModalFrame({
  label,
  close,
  className,
  children,
}: {
  label: string;
  close: () => void;
  className: string;
  children: ReactNode;
}) {
  const ref = useRef<HTMLDialogElement>(null);
  useEffect(() => showModal(ref.current!), []);
  return (
    <dialog
      ref={ref}
      className={`monthly-dialog ${className}`}
      aria-label={label}
      aria-modal="true"
      onCancel={(event) => {
        if (event.target !== event.currentTarget) return;
        event.preventDefault();
        close();
      }}
      onKeyDown={(event) => {
        if (event.key === 'Escape' && !event.defaultPrevented) {
          event.preventDefault();
          event.stopPropagation();
          close();
        }
      }}
      onClick={(event) => {
        if (event.target === event.currentTarget) close();
      }}
    >
      {children}
    </dialog>
  );
}
