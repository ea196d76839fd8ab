import { useEffect, useState } from 'react';
import { RotateCw } from 'lucide-react';
import { failureText, invokeCommand } from './commands';
import type { Startup } from './types';

// Asks the core for the start-up payload; on failure shows the sentence and a retry button.
export function BootScreen({ onReady }: { onReady: (payload: Startup) => void }) {
  const [error, setError] = useState('');
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    let shown = true;
    invokeCommand('startup').then(
      (payload) => {
        if (shown) onReady(payload);
      },
      (failure) => {
        if (shown) setError(failureText(failure));
      },
    );
    return () => {
      shown = false;
    };
  }, [attempt, onReady]);

  const retry = () => {
    setError('');
    setAttempt((count) => count + 1);
  };

  return (
    <main className="boot">
      <img src="/tavelo.svg" width={72} height={72} alt="" />
      <h1>Tavelo</h1>
      {error ? (
        <>
          <p role="alert">{error}</p>
          <button type="button" className="primary" onClick={retry}>
            <RotateCw size={16} aria-hidden="true" />
            重试
          </button>
        </>
      ) : (
        <p>正在读取本地应用目录…</p>
      )}
    </main>
  );
}
