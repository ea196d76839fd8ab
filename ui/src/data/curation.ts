import tables from './curation.json';
import type { GroupKey } from './types';

// The team's curation of the catalog: titles, summaries and categories laid over catalog records,
// summaries, feature tags and search aliases, each keyed by lower-cased repository name.
export interface Curation {
  overrides: Record<string, { title: string; summary: string; group: GroupKey }>;
  summaries: Record<string, string>;
  featureTags: Record<string, string[]>;
  aliases: Record<string, string>;
}

export const curation: Curation = tables as Curation;
