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
