// Writes the interface's curation tables (ui/src/data/curation.json) from the team's TSV files:
//   node ui/scripts/curation.mjs <curation folder> <output file> <sources folder> <data folder>
// Each file has a header row; keys are lower-cased repository names; rows are taken verbatim.
// A row that is not one of the given rows must name a repository of the built-in catalogs or
// monthly issues, and quote as its evidence a text that its source file holds.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [folder, output, sources, data] = process.argv.slice(2);

const sourceFiles = {
  'open-source-mac-os-apps': join(sources, 'open-source-mac-os-apps', 'applications.json'),
  'scoop-extras': join(sources, 'scoop-extras', 'manifests.json'),
};
const known = new Set();
for (const name of ['catalog.json', 'windows.json', 'github.json', 'practical.json']) {
  const parsed = JSON.parse(readFileSync(join(data, name), 'utf8'));
  for (const app of Array.isArray(parsed) ? parsed : parsed.apps) known.add(app.fullName.toLowerCase());
}
for (const issue of JSON.parse(readFileSync(join(data, 'monthly.json'), 'utf8'))) {
  for (const project of issue.projects) known.add(project.repo.toLowerCase());
}

function check(name, row) {
  if (row.source === 'given') return;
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

function table(name, value) {
  const entries = rows(name).map((row) => {
    check(name, row);
    return [row.repo.toLowerCase(), value(row)];
  });
  const keys = entries.map(([key]) => key);
  const repeated = keys.find((key, at) => keys.indexOf(key) !== at);
  if (repeated) throw new Error(`${name}: ${repeated} appears twice`);
  return Object.fromEntries(entries.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)));
}

const curation = {
  overrides: table('ui-overrides.tsv', (row) => ({ title: row.title, summary: row.summary, group: row.group })),
  summaries: table('ui-summaries.tsv', (row) => row.summary),
  featureTags: table('ui-feature-tags.tsv', (row) => row.tags.split(',')),
  aliases: table('ui-aliases.tsv', (row) => row.words),
};
writeFileSync(output, `${JSON.stringify(curation, null, 2)}\n`);
