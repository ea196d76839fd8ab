// Writes the interface's curation tables (ui/src/data/curation.json) from the team's TSV files:
//   node ui/scripts/curation.mjs <curation folder> <output file>
// Each file has a header row; keys are lower-cased repository names; rows are taken verbatim.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [folder, output] = process.argv.slice(2);

function rows(name) {
  const [header, ...lines] = readFileSync(join(folder, name), 'utf8').split('\n').filter((line) => line !== '');
  const keys = header.split('\t');
  return lines.map((line) => Object.fromEntries(line.split('\t').map((value, at) => [keys[at], value])));
}

function table(name, value) {
  const entries = rows(name).map((row) => [row.repo.toLowerCase(), value(row)]);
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
