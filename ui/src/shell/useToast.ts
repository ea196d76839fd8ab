import { useCallback, useEffect, useRef, useState } from 'react';

// How long a toast stays.
export const toastTime = 4200;

// The one toast line: a new text replaces the old at once and gets its full time; one timer.
export function useToast() {
  const [text, setText] = useState('');
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const notice = useCallback((next: string) => {
    setText(next);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setText(''), toastTime);
  }, []);
  const clear = useCallback(() => setText(''), []);
  useEffect(() => () => clearTimeout(timer.current), []);
  return { text, notice, clear };
}
