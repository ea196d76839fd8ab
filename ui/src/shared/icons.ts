import { catalogIconTable, monthlyIconTable } from '../data/icons';
import type { Issue } from '../data/types';
import { invokeCommand } from '../shell/commands';

const rawHost = 'https://raw.githubusercontent.com';

// Lower-cased repository name to its built-in picture path, or null for a known repository
// without one; the program's own repository maps to the application mark.
export function buildIcons(
  monthly: Readonly<Record<string, string>>,
  catalog: Readonly<Record<string, string>>,
  own: string,
): Map<string, string | null> {
  const icons = new Map<string, string | null>();
  const add = (table: Readonly<Record<string, string>>, folder: string) => {
    for (const [repo, address] of Object.entries(table)) {
      const local = address.startsWith(`${rawHost}/`) ? `/${folder}/${repo.replace('/', '__')}.webp` : null;
      icons.set(repo.toLowerCase(), local);
    }
  };
  add(monthly, 'monthly-icons');
  add(catalog, 'icons');
  if (own) icons.set(own.toLowerCase(), '/tavelo.svg');
  return icons;
}

// The program has no repository of its own in this build, so no mark entry.
export const builtinIcons = buildIcons(monthlyIconTable, catalogIconTable, '');

const allowed = [
  `${rawHost}/`,
  'https://user-images.githubusercontent.com/',
  'https://github.com/user-attachments/',
  'https://private-user-images.githubusercontent.com/',
];

// Only pictures on the code host's image addresses are ever loaded.
export function allowedImage(address: unknown): address is string {
  return typeof address === 'string' && allowed.some((prefix) => address.startsWith(prefix));
}

const palette = ['#3e66cf', '#167c78', '#8156b2', '#406489', '#926034', '#af416b'];

// The letter tile of a title: its whole first character upper-cased, on a colour chosen by the
// first code unit; an empty title gets no letter on the first colour.
export function letterTile(title: string): { letter: string; color: string } {
  if (!title) return { letter: '', color: palette[0] };
  const first = String.fromCodePoint(title.codePointAt(0)!);
  return { letter: first.toUpperCase(), color: palette[title.charCodeAt(0) % 6] };
}

// The repositories of the monthly issues to ask the core for: those without a built-in entry
// and without a received icon, once per lower-cased name, as first written.
export function monthlyIconRequests(
  issues: readonly Issue[],
  received: Readonly<Record<string, string>>,
  icons: ReadonlyMap<string, string | null> = builtinIcons,
): string[] {
  const names: string[] = [];
  const seen = new Set<string>();
  for (const issue of issues) {
    for (const { repo } of issue.projects) {
      const key = repo.toLowerCase();
      if (seen.has(key) || icons.has(key) || key in received) continue;
      seen.add(key);
      names.push(repo);
    }
  }
  return names;
}

const inFlight = new Map<string, Promise<string | null>>();

// Asks the core for a repository's icon; requests without `cached` are shared while pending.
// A failure counts as no icon.
export function requestIcon(repo: string, cached: boolean): Promise<string | null> {
  const key = repo.toLowerCase();
  const pending = inFlight.get(key);
  if (pending) return pending;
  const request = invokeCommand('public_icon', { repo, cached }).catch(() => null);
  if (!cached) {
    inFlight.set(key, request);
    void request.finally(() => inFlight.delete(key));
  }
  return request;
}
