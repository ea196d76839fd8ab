import type { ReactNode } from 'react';
import { ArrowRight, ChevronRight, PackageOpen, SearchX } from 'lucide-react';

// A titled section with an optional "查看全部" link.
export function Shelf({ title, action, children }: { title: string; action?: () => void; children: ReactNode }) {
  return (
    <section className="shelf">
      <div className="shelf-head">
        <h2>{title}</h2>
        {action && (
          <button type="button" className="link" onClick={action}>
            查看全部 <ChevronRight size={14} aria-hidden="true" />
          </button>
        )}
      </div>
      {children}
    </section>
  );
}

// The block shown where a list has nothing.
export function EmptyState({
  title,
  detail,
  action,
  search = false,
}: {
  title: string;
  detail: string;
  action?: () => void;
  search?: boolean;
}) {
  const Icon = search ? SearchX : PackageOpen;
  return (
    <div className="empty-state">
      <Icon size={36} strokeWidth={1.5} aria-hidden="true" />
      <h2>{title}</h2>
      <p>{detail}</p>
      {action && (
        <button type="button" className="primary" onClick={action}>
          浏览应用 <ArrowRight size={15} aria-hidden="true" />
        </button>
      )}
    </div>
  );
}
