import { useEffect, useState } from 'react';
import { failureText, invokeCommand } from '../shell/commands';
import type { Answer } from '../shell/answers';
import type { RepoRow } from './RepoCard';

// A `find_repositories` row as a list item: `fullName`, `title`, `summary`, `stars` beside its own keys.
export type RemoteRow = Answer<'find_repositories'>[number] & RepoRow & { title: string };

export function remoteRows(answer: Answer<'find_repositories'>): RemoteRow[] {
  return answer.map((row) => ({
    ...row,
    fullName: row.full_name,
    title: row.full_name.slice(row.full_name.indexOf('/') + 1),
    summary: row.description ?? '',
    stars: row.stargazers_count,
  }));
}

// The code-host search term of search text: empty for paths, addresses and query qualifiers.
export function remoteTerm(text: string): string {
  const term = text.trim();
  const pathLike =
    /^(?:git@|~|\/)/.test(term) ||
    /^[A-Za-z0-9._-]+\//.test(term) ||
    term.includes('://') ||
    term.includes('\\') ||
    /[?&]\w+=/i.test(term);
  return pathLike ? '' : term;
}

// How long the search waits after the last change of the term.
export const remoteWait = 450;

export interface RepoSearch {
  pending: boolean;
  rows: RemoteRow[];
  error: string;
  retry: () => void;
}

// The code-host search beside the local one: one request per pause, stale answers dropped.
export function useRepoSearch(term: string): RepoSearch {
  const [attempt, setAttempt] = useState(0);
  const [result, setResult] = useState<{ term: string; attempt: number; rows: RemoteRow[]; error: string } | null>(null);

  useEffect(() => {
    if (!term) return;
    let current = true;
    const timer = setTimeout(() => {
      invokeCommand('find_repositories', { query: term }).then(
        (answer) => current && setResult({ term, attempt, rows: remoteRows(answer), error: '' }),
        (failure) => current && setResult({ term, attempt, rows: [], error: failureText(failure) }),
      );
    }, remoteWait);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [term, attempt]);

  const mine = result && result.term === term && result.attempt === attempt && term ? result : null;
  return {
    pending: !!term && !mine,
    rows: mine?.rows ?? [],
    error: mine?.error ?? '',
    retry: () => setAttempt((count) => count + 1),
  };
}

// Code-host rows merged with the shown items: rows that are catalog items join the local list.
export function mergeRemote<T extends { fullName: string }, R extends { fullName: string }>(
  shown: readonly T[],
  catalog: readonly T[],
  rows: readonly R[],
): { local: T[]; github: R[] } {
  if (!rows.length) return { local: [...shown], github: [] };
  const local = [...shown];
  const github: R[] = [];
  const taken = new Set(shown.map((item) => item.fullName.toLowerCase()));
  const byName = new Map(catalog.map((item) => [item.fullName.toLowerCase(), item]));
  for (const row of rows) {
    const key = row.fullName.toLowerCase();
    if (taken.has(key)) continue;
    taken.add(key);
    const item = byName.get(key);
    if (item) local.push(item);
    else github.push(row);
  }
  return { local, github };
}
