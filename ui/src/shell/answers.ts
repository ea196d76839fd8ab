import { z } from 'zod';

// The shape of every command's answer, checked where the answer enters the interface.
// Records keep unknown keys only where later code passes them on (catalog apps, code-host rows).

// A JSON integer; 64-bit values beyond the exact range of a double still count.
const integer = z.number().refine(Number.isInteger, 'expected an integer');
const count = integer.refine((value) => value >= 0, 'expected a count');
const text = z.string();
const texts = z.array(text);
const nullable = <T extends z.ZodType>(schema: T) => z.union([schema, z.null()]);

export const transferSchema = z.object({
  id: integer,
  repo: text,
  name: text,
  size: count,
  done: count,
  status: z.enum(['queued', 'downloading', 'paused', 'complete', 'cancelled', 'failed']),
  message: text,
  created: integer,
  digest: text,
  tag: text,
  expected: nullable(text),
  mirror: z.boolean(),
  attempt: count,
});

const downloadSchema = z.looseObject({
  name: text.optional(),
  url: text.optional(),
  size: count.optional(),
  digest: text.optional(),
  file: z.boolean().optional(),
});

// One catalog app: `fullName` and `stars` always; the other keys the interface reads, when present.
export const appSchema = z.looseObject({
  fullName: text,
  stars: count,
  name: text.optional(),
  owner: text.optional(),
  title: text.optional(),
  summary: text.optional(),
  description: text.optional(),
  license: nullable(text).optional(),
  language: nullable(text).optional(),
  topics: texts.optional(),
  pushedAt: nullable(text).optional(),
  version: nullable(text).optional(),
  downloads: z.record(text, nullable(downloadSchema)).optional(),
  manifest: z.unknown().optional(),
  categories: texts.optional(),
  localCategory: text.optional(),
  github: z.boolean().optional(),
  access: text.optional(),
  practical: text.optional(),
  community: text.optional(),
  reference: z.unknown().optional(),
  icon: nullable(text).optional(),
  screenshots: nullable(texts).optional(),
});

export const catalogSchema = z.object({
  generatedAt: text,
  apps: z.array(appSchema),
  platforms: z.record(text, z.array(z.enum(['windows', 'macos']))),
});

export const chartsSchema = z.object({
  entries: z.record(text, z.object({ stars: count, pushedAt: text, at: integer })),
  checked: integer,
  next: integer,
  warning: text,
});

export const monthlySchema = z.object({
  checked: integer,
  issues: z.array(
    z.object({
      number: integer,
      projects: z.array(z.object({ repo: text, category: text, summary: text })),
    }),
  ),
});

export const machineSchema = z.object({
  platform: text,
  arch: text,
  packages: z.record(text, text),
  directory: text,
  defaultDirectory: text,
});

export const startupSchema = z.object({
  catalog: catalogSchema,
  charts: chartsSchema,
  monthly: monthlySchema,
  saved: texts,
  history: z.array(transferSchema),
  machine: machineSchema,
});

const actionSchema = z.object({
  id: integer,
  repo: text,
  operation: z.enum(['install', 'upgrade', 'uninstall']),
  version: text,
  error: text,
  created: integer,
});

const inventorySchema = z.object({
  versions: z.record(text, text),
  managed: texts,
  history: z.array(actionSchema),
});

const updateSchema = z.object({
  source: text,
  available: z.boolean(),
  release: z.object({
    version: text,
    target: text,
    file: text,
    size: count,
    sha256: text,
    publishedAt: text,
    notes: text,
  }),
});

const setupListSchema = z.object({ id: integer, name: text, repos: texts });

// A code-host repository record of `find_repositories`; other keys pass on unchanged.
const repositoryRowSchema = z.looseObject({
  full_name: text,
  description: nullable(text),
  language: nullable(text),
  stargazers_count: count,
  topics: texts,
  pushed_at: text,
  archived: z.boolean(),
});

const translationsSchema = z.record(text, text);

const documentSchema = z.object({
  translationKey: text.optional(),
  text,
  path: text,
  stale: z.boolean(),
  truncated: z.boolean(),
  revision: text,
  translations: translationsSchema,
});

const infoSchema = z.object({
  stars: nullable(count),
  license: text,
  topics: texts,
  tag: text,
  notes: text,
  published: text,
});

const assetSchema = z.object({
  name: text,
  size: count,
  digest: nullable(text),
  mirror: nullable(text),
});

const releaseSchema = z.object({
  tag: text,
  notes: text,
  published: text,
  assets: z.array(assetSchema),
  held: z.boolean(),
  fallback: z.boolean(),
  status: text,
  notesRevision: text,
  notesTranslations: translationsSchema,
});

const publicRepositorySchema = z.object({
  full_name: text,
  description: nullable(text),
  language: nullable(text),
  stargazers_count: count,
  forks_count: count,
  topics: texts,
  pushed_at: text,
  archived: z.boolean(),
  license: nullable(z.object({ spdx_id: nullable(text) })),
});

const publicReleaseSchema = nullable(
  z.object({
    tag_name: text,
    published_at: text,
    assets: z.array(assetSchema),
    held: z.boolean(),
    document: nullable(documentSchema),
  }),
);

const none = z.null();

// Every command the interface sends, with the shape of its answer.
export const answers = {
  startup: startupSchema,
  sync_catalog: catalogSchema,
  installed: inventorySchema,
  manage: none,
  favorite: texts,
  check_update: updateSchema,
  download_update: transferSchema,
  install_update: none,
  change_download_directory: nullable(text),
  reveal: none,
  get_setup_lists: z.array(setupListSchema),
  save_setup_list: setupListSchema,
  delete_setup_list: none,
  export_setup_list: text,
  github: none,
  search_github: none,
  find_repositories: z.array(repositoryRowSchema),
  refresh_charts: chartsSchema,
  refresh_monthly: monthlySchema,
  monthly_info: infoSchema,
  monthly_document: documentSchema,
  monthly_icons: z.record(text, text),
  open_monthly: none,
  ask_ai: text,
  release: releaseSchema,
  readme: documentSchema,
  translate_readme: translationsSchema,
  translate_notes: translationsSchema,
  public_repository: publicRepositorySchema,
  public_readme: documentSchema,
  public_release: publicReleaseSchema,
  public_icon: nullable(text),
  download: transferSchema,
  resume_download: transferSchema,
  pause: none,
  cancel: none,
  remove_transfer: none,
  'plugin:event|listen': integer,
  'plugin:event|unlisten': none,
} as const;

export type CommandName = keyof typeof answers;
export type Answer<N extends CommandName> = z.infer<(typeof answers)[N]>;
