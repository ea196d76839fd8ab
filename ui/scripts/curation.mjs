// Writes the interface's curation tables from the team's TSV files into the interface's data
// folder: curation.json, usageSteps.json, alternativePairs.json and monthlyDescriptions.json.
//   node ui/scripts/curation.mjs <curation folder> <interface data folder> <sources folder> <data folder>
// Each file has a header row; rows are taken verbatim. A row that is not one of the given rows
// must name a repository of the built-in catalogs or monthly issues and its source: a public
// list whose text it quotes as evidence, or the address of a file in the repository itself (its
// README), with the passage read as evidence.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [folder, output, sources, data] = process.argv.slice(2);

const sourceFiles = {
  'open-source-mac-os-apps': join(sources, 'open-source-mac-os-apps', 'applications.json'),
  'scoop-extras': join(sources, 'scoop-extras', 'manifests.json'),
};
const known = new Set();
// Catalog repositories as the catalogs spell them.
const catalogNames = new Set();
for (const name of ['catalog.json', 'windows.json', 'github.json', 'practical.json']) {
  const parsed = JSON.parse(readFileSync(join(data, name), 'utf8'));
  for (const app of Array.isArray(parsed) ? parsed : parsed.apps) {
    known.add(app.fullName.toLowerCase());
    catalogNames.add(app.fullName);
  }
}
for (const issue of JSON.parse(readFileSync(join(data, 'monthly.json'), 'utf8'))) {
  for (const project of issue.projects) known.add(project.repo.toLowerCase());
}
// The monthly projects that the interface lists as catalog entries.
const listedMonthly = new Set(Object.keys(JSON.parse(readFileSync(join(data, 'project_index.json'), 'utf8'))).map((repo) => repo.toLowerCase()));
// The repositories of the alternatives scenarios' options, from the interface's own table.
const optionRepos = new Set(
  [...readFileSync(join(dirname(fileURLToPath(import.meta.url)), '..', 'src', 'data', 'scenarios.ts'), 'utf8').matchAll(/option\('([^']+)'/g)].map(([, repo]) => repo.toLowerCase()),
);

function check(name, row) {
  if (row.source === 'given') return;
  if (row.source.toLowerCase().startsWith(`https://github.com/${row.repo.toLowerCase()}/`)) {
    if (!row.evidence) throw new Error(`${name}: ${row.repo} quotes nothing of ${row.source}`);
    return;
  }
  const file = sourceFiles[row.source];
  if (!file) throw new Error(`${name}: ${row.repo} names the unknown source ${row.source}`);
  if (!known.has(row.repo.toLowerCase())) throw new Error(`${name}: ${row.repo} is in no built-in list`);
  const text = readFileSync(file, 'utf8');
  if (!row.evidence || !text.includes(row.evidence) || !text.toLowerCase().includes(`github.com/${row.repo.toLowerCase()}`)) {
    throw new Error(`${name}: ${row.repo} quotes no text of ${row.source}`);
  }
}

function rows(name) {
  const [header, ...lines] = readFileSync(join(folder, name), 'utf8').split('\n').filter((line) => line !== '');
  const keys = header.split('\t');
  return lines.map((line) => Object.fromEntries(line.split('\t').map((value, at) => [keys[at], value])));
}

// The rows of a table keyed by repository: lower-cased and sorted, or as written in table order.
// Rows other than the given ones may name only the repositories `allowed` admits.
function table(name, value, { exact = false, allowed = () => true } = {}) {
  const entries = rows(name).map((row) => {
    check(name, row);
    if (row.source !== 'given' && !allowed(row.repo)) throw new Error(`${name}: ${row.repo} is not a repository this table may name`);
    const cells = Object.entries(row).filter(([key]) => key !== 'evidence' && key !== 'second');
    if (cells.some(([, cell]) => !cell)) throw new Error(`${name}: ${row.repo} has an empty cell`);
    return [exact ? row.repo : row.repo.toLowerCase(), value(row)];
  });
  const keys = entries.map(([key]) => key.toLowerCase());
  const repeated = keys.find((key, at) => keys.indexOf(key) !== at);
  if (repeated) throw new Error(`${name}: ${repeated} appears twice`);
  if (exact) return Object.fromEntries(entries);
  return Object.fromEntries(entries.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)));
}

const curation = {
  overrides: table('ui-overrides.tsv', (row) => ({ title: row.title, summary: row.summary, group: row.group })),
  summaries: table('ui-summaries.tsv', (row) => row.summary),
  featureTags: table('ui-feature-tags.tsv', (row) => row.tags.split(',')),
  aliases: table('ui-aliases.tsv', (row) => row.words),
};
const tables = {
  'curation.json': curation,
  // A beginner's first one or two steps with a catalog project, keyed by its catalog name.
  'usageSteps.json': table('usage-steps.tsv', (row) => (row.second ? [row.first, row.second] : [row.first]), {
    exact: true,
    allowed: (repo) => catalogNames.has(repo),
  }),
  'alternativePairs.json': table('alternative-pairs.tsv', (row) => ({ fit: row.fit, limit: row.limit }), {
    allowed: (repo) => optionRepos.has(repo.toLowerCase()),
  }),
  'monthlyDescriptions.json': table('monthly-descriptions.tsv', (row) => row.description, {
    allowed: (repo) => listedMonthly.has(repo.toLowerCase()),
  }),
};
for (const [name, value] of Object.entries(tables)) writeFileSync(join(output, name), `${JSON.stringify(value, null, 2)}\n`);
