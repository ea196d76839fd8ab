import { useCallback, useEffect, useState } from 'react';
import type { CatalogItem } from '../shared/catalog';
import { leaveRoute, openRepo, repoFromHash } from '../shared/routes';

// The details route: the repository of the location hash and the explicitly opened item.
export function useRoute(clearToast: () => void) {
  const [routeId, setRouteId] = useState(() => repoFromHash(window.location.hash));
  const [opened, setOpened] = useState<{ item: CatalogItem; focusFile: boolean } | null>(null);

  useEffect(() => {
    const changed = () => {
      setRouteId(repoFromHash(window.location.hash));
      setOpened(null);
    };
    window.addEventListener('hashchange', changed);
    return () => window.removeEventListener('hashchange', changed);
  }, []);

  const open = useCallback(
    (item: CatalogItem, focusFile = false) => {
      clearToast();
      if (routeId && !focusFile) openRepo(item.fullName);
      else setOpened({ item, focusFile });
    },
    [routeId, clearToast],
  );

  const closeDetails = useCallback(() => {
    setOpened(null);
    if (routeId && leaveRoute() === 'replaced') setRouteId(null);
  }, [routeId]);

  return { routeId, opened, open, closeDetails };
}
