import { invokeCommand } from '../shell/commands';

// The document commands: each resolves with the core's answer or rejects with its sentence.
export type Range = [number, number];

export const readme = (repo: string) => invokeCommand('readme', { repo });
export const monthlyDocument = (number: number, repo: string | null) => invokeCommand('monthly_document', { number, repo });
export const translateReadme = (repo: string, revision: string, ranges: Range[]) =>
  invokeCommand('translate_readme', { repo, revision, ranges });
export const translateNotes = (repo: string, revision: string, ranges: Range[]) =>
  invokeCommand('translate_notes', { repo, revision, ranges });
