import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { readPreferences, writePreferences } from './preferences';
import { checkInstalled as scanWith, manageApps as runWith, type Invoke, type SoftwareContext } from './runner';
import { emptyInventory, type Inventory, type Operation, type Preferences, type SoftwareItem } from './types';
import { findUpdates } from './updates';

// What the software state needs of the rest of the shell, read afresh whenever an operation starts.
export interface SoftwareNeeds {
  platform: string;
  items: readonly SoftwareItem[];
  invoke: Invoke;
  notice: (text: string) => void;
  busy: ReadonlySet<string>;
  syncing: () => boolean;
  updateInstalling: () => boolean;
}

export interface Software {
  inventory: Inventory;
  checked: string;
  ignored: Readonly<Record<string, string>>;
  remind: boolean;
  installing: string;
  scanning: boolean;
  updates: ReadonlySet<string>;
  // The markers as they are now, for operations that must not start while one is set.
  running: () => { scanning: boolean; installing: string };
  checkInstalled: (label?: string) => Promise<void>;
  manageApps: (items: readonly SoftwareItem[], operation: Operation) => Promise<void>;
  toggleReminder: () => void;
  ignore: (repo: string, version?: string) => void;
}

const storage = () => {
  try {
    return window.localStorage;
  } catch {
    return undefined;
  }
};

// The shell's one software state: the inventory, the scan line, the preferences, the markers and
// the derived set of updates. It scans once, without a label, when it is first used.
export function useSoftware(needs: SoftwareNeeds): Software {
  const [inventory, setInventory] = useState<Inventory>(emptyInventory);
  const [checked, setChecked] = useState('');
  const [preferences, setPreferences] = useState<Preferences>(() => readPreferences(storage(), needs.platform));
  const [installing, setInstallingState] = useState('');
  // The first scan starts as soon as the state exists: until it answers nothing else may start.
  const [scanning, setScanningState] = useState(true);
  const markers = useRef({ scanning: true, installing: '' });

  const updates = useMemo(
    () => findUpdates(needs.items, inventory.versions, preferences.ignored),
    [needs.items, inventory.versions, preferences.ignored],
  );

  const latest = useRef({ needs, updates, inventory, preferences });
  latest.current = { needs, updates, inventory, preferences };

  const context = useMemo<SoftwareContext>(
    () => ({
      invoke: (name, args) => latest.current.needs.invoke(name, args),
      notice: (text) => latest.current.needs.notice(text),
      state: () => ({
        ...markers.current,
        syncing: latest.current.needs.syncing(),
        updateInstalling: latest.current.needs.updateInstalling(),
        busy: latest.current.needs.busy,
        updates: latest.current.updates,
        inventory: latest.current.inventory,
      }),
      setScanning: (value) => {
        markers.current.scanning = value;
        setScanningState(value);
      },
      setInventory,
      setChecked,
      setInstalling: (repo) => {
        markers.current.installing = repo;
        setInstallingState(repo);
      },
    }),
    [],
  );

  const checkInstalled = useCallback((label?: string) => scanWith(context, label), [context]);
  const manageApps = useCallback(
    (list: readonly SoftwareItem[], operation: Operation) => runWith(context, list, operation, () => scanWith(context)),
    [context],
  );

  const store = useCallback((change: (old: Preferences) => Preferences) => {
    const next = change(latest.current.preferences);
    latest.current.preferences = next;
    setPreferences(next);
    if (!writePreferences(storage(), latest.current.needs.platform, next)) {
      latest.current.needs.notice('偏好设置仅在本次使用中生效');
    }
  }, []);
  const toggleReminder = useCallback(() => store((old) => ({ ...old, remind: !old.remind })), [store]);
  const ignore = useCallback(
    (repo: string, version?: string) =>
      store((old) => {
        const ignored = { ...old.ignored };
        if (version == null) delete ignored[repo];
        else ignored[repo] = version;
        return { ...old, ignored };
      }),
    [store],
  );
  const running = useCallback(() => ({ ...markers.current }), []);

  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void scanWith(context);
  }, [context]);

  return {
    inventory,
    checked,
    ignored: preferences.ignored,
    remind: preferences.remind,
    installing,
    scanning,
    updates,
    running,
    checkInstalled,
    manageApps,
    toggleReminder,
    ignore,
  };
}
