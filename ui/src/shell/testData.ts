import { AnswerCache } from '../shared/assistant/answerCache';
import { defaultSettings, type ModelSettings } from '../shared/assistant/modelSettings';
import type { AssistantState } from '../shared/assistant/useAssistant';
import { listCatalog, type CatalogItem } from '../shared/catalog';
import type { Actions } from './slots';
import type { Startup, Transfer } from './types';

// Well-formed records for tests, with the given fields changed.

export function transferRecord(changes: Partial<Transfer> = {}): Transfer {
  return {
    id: 1,
    repo: 'a/b',
    name: 'b.dmg',
    size: 10,
    done: 0,
    status: 'queued',
    message: '',
    created: 1,
    digest: '',
    tag: 'v1',
    expected: null,
    mirror: false,
    attempt: 1,
    ...changes,
  };
}

export function startupPayload(changes: Partial<Startup> = {}): Startup {
  return {
    catalog: { generatedAt: '2026-12-01T00:00:00.000Z', apps: [], platforms: {} },
    charts: { entries: {}, checked: 0, next: 0, warning: '' },
    monthly: { checked: 0, issues: [] },
    saved: [],
    history: [],
    machine: {
      platform: 'macos',
      arch: 'x64',
      packages: {},
      directory: '/home/u/Downloads/Tavelo',
      defaultDirectory: '/home/u/Downloads/Tavelo',
    },
    ...changes,
  };
}

// Catalog items for this platform from a few fields of each app.
export function catalogItems(
  apps: { fullName: string; title: string; version?: string; license?: string; projectIssue?: number }[],
): CatalogItem[] {
  const listed = listCatalog(
    apps.map(({ fullName, title, version, license }) => ({ fullName, title, version, license, stars: 0, downloads: { macos: { file: true } } })),
    'macos',
  );
  return listed.map((item, at) => (apps[at].projectIssue ? { ...item, projectIssue: apps[at].projectIssue } : item));
}

// The actions object of the shell, with the given fields changed.
export function shellActions(changes: Partial<Actions> = {}): Actions {
  return {
    platform: 'macos',
    saved: new Set(),
    installed: {},
    updates: new Set(),
    busy: new Set(),
    open: () => {},
    save: () => {},
    ...changes,
  };
}

// An assistant state with the given settings and an empty cache; its operations do nothing.
export function assistantState(config: ModelSettings = defaultSettings('offline'), changes: Partial<AssistantState> = {}): AssistantState {
  return {
    config,
    disabled: false,
    cache: new AnswerCache(),
    revision: 0,
    open: false,
    toggle: () => undefined,
    configure: () => undefined,
    save: () => undefined,
    close: () => undefined,
    ...changes,
  };
}
