import { useEffect, useState } from 'react';
import { storedTheme, writeStored, type Theme } from './storage';

// The colour theme: the root element's data-theme follows the choice, or for "system" the
// system's dark-mode preference as it changes; the choice is stored.
export function useTheme() {
  const [theme, setTheme] = useState<Theme>(storedTheme);
  useEffect(() => {
    writeStored('tavelo.theme', theme);
    const query = window.matchMedia?.('(prefers-color-scheme: dark)');
    const apply = () => {
      const dark = theme === 'dark' || (theme === 'system' && !!query?.matches);
      document.documentElement.dataset.theme = dark ? 'dark' : 'light';
    };
    apply();
    if (theme !== 'system' || !query) return;
    query.addEventListener('change', apply);
    return () => query.removeEventListener('change', apply);
  }, [theme]);
  return [theme, setTheme] as const;
}
