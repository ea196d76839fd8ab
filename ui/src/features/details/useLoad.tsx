import { LoaderCircle } from 'lucide-react';
import { useEffect, useState, type ReactNode } from 'react';
import { RetryLine } from '../../shared/RetryLine';
import { failureText } from '../../shell/commands';

// One command's answer for a dialog: asked for at open and again after "重试"; once a value is
// there (null counts) it is kept. Answers after the dialog closed are dropped.
export function useLoad<T>(send: () => Promise<T>): { value: T | undefined; element: ReactNode } {
  const [value, setValue] = useState<{ value: T } | null>(null);
  const [error, setError] = useState('');
  const [retry, setRetry] = useState(0);
  const loaded = value !== null;

  useEffect(() => {
    if (loaded) return;
    let live = true;
    setError('');
    send().then(
      (answer) => {
        if (live) setValue({ value: answer });
      },
      (failure) => {
        if (live) setError(failureText(failure));
      },
    );
    return () => {
      live = false;
    };
    // The command is fixed for the dialog; only a retry sends it again.
  }, [loaded, retry]);

  let element: ReactNode = null;
  if (error) {
    element = (
      <RetryLine className="error-line" onRetry={() => setRetry((count) => count + 1)}>
        {error}
      </RetryLine>
    );
  } else if (!loaded) {
    element = (
      <p className="hint" role="status">
        <LoaderCircle className="spin" size={14} aria-hidden="true" /> 正在加载…
      </p>
    );
  }
  return { value: value?.value, element };
}
