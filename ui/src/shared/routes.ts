// Repository identifiers and the location-hash route "#/repo/<identifier>" that opens a project's details.

const owner = /^[A-Za-z0-9_-]{1,120}$/;
const name = /^[A-Za-z0-9._-]{1,120}$/;

// Owner "/" name as the code host allows them; the name is neither "." nor "..".
export function isRepoId(text: string): boolean {
  const slash = text.indexOf('/');
  if (slash < 0) return false;
  const head = text.slice(0, slash);
  const tail = text.slice(slash + 1);
  return owner.test(head) && name.test(tail) && tail !== '.' && tail !== '..';
}

const prefix = '#/repo/';

// The route identifier of a location hash, or null.
export function repoFromHash(hash: string): string | null {
  if (!hash.startsWith(prefix)) return null;
  const rest = hash.slice(prefix.length);
  return isRepoId(rest) ? rest : null;
}

// Opens the route of an identifier as a new history entry marked as ours.
export function openRepo(repo: string) {
  if (!isRepoId(repo)) return;
  window.location.hash = `/repo/${repo}`;
  window.history.replaceState({ ...(window.history.state ?? {}), fromTavelo: true }, '');
}

// Leaves the route: back when our own entry put it there, else the same address without a hash.
// Yields whether the route was left by going back (the hash change then arrives later).
export function leaveRoute(): 'back' | 'replaced' {
  if (window.history.state?.fromTavelo) {
    window.history.back();
    return 'back';
  }
  const { pathname, search } = window.location;
  window.history.replaceState(null, '', pathname + search);
  return 'replaced';
}

const reserved = new Set(['topics', 'orgs', 'settings', 'users', 'marketplace', 'collections', 'features', 'sponsors']);
const webAddress = /^(?:(?:https?):\/\/)?(?:www\.)?github\.com\/([^/?#]+)\/([^/?#]+)(?:[/?#].*)?$/is;
const sshAddress = /^git@github\.com:([^/?#]+)\/([^/?#]+)(?:[/?#].*)?$/is;

// The repository that search text names: a code-host web or SSH address, or owner/name itself.
export function parseRepoAddress(text: string): string | null {
  const trimmed = text.trim();
  const match = webAddress.exec(trimmed) ?? sshAddress.exec(trimmed);
  if (match && reserved.has(match[1].toLowerCase())) return null;
  let candidate = match ? `${match[1]}/${match[2]}` : trimmed;
  if (candidate.toLowerCase().endsWith('.git')) candidate = candidate.slice(0, -4);
  return isRepoId(candidate) ? candidate : null;
}
