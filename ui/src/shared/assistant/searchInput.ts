import { cutText } from './cutText';

// What a "search" request names of a repository or catalog item.
export interface Candidate {
  fullName: string;
  title: string;
  summary: string;
}

// The "search" task input: the query and the first 8 results as candidates, cut to their limits.
export function searchInput(query: string, results: readonly Candidate[]): string {
  const candidates = results.slice(0, 8).map((result) => ({
    id: result.fullName,
    title: cutText(result.title, 160),
    summary: cutText(result.summary, 200),
  }));
  return JSON.stringify({ task: 'search', query: cutText(query, 300), candidates });
}
