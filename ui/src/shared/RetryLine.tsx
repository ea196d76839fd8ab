import { RotateCw } from 'lucide-react';
import type { ReactNode } from 'react';

// A line that tells a failure, ending in the "重试" link that asks again.
export function RetryLine({ className, onRetry, children }: { className: string; onRetry: () => void; children: ReactNode }) {
  return (
    <p className={className} role="alert">
      {children}
      <button type="button" className="link" onClick={onRetry}>
        <RotateCw size={14} aria-hidden="true" />
        重试
      </button>
    </p>
  );
}
