import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';

// The curation generator on small data sets: what it writes, and the rows it refuses.
const script = join(__dirname, 'curation.mjs');
const readme = (repo: string) => `https://github.com/${repo}/blob/0123/README.md`;
let root = '';

function write(path: string, text: string) {
  mkdirSync(join(path, '..'), { recursive: true });
  writeFileSync(path, text);
}

function tables(files: Record<string, string[]>) {
  const headers: Record<string, string> = {
    'usage-steps.tsv': 'repo\tfirst\tsecond\tsource\tevidence',
    'alternative-pairs.tsv': 'repo\tfit\tlimit\tsource\tevidence',
    'monthly-descriptions.tsv': 'repo\tdescription\tsource\tevidence',
  };
  for (const [name, header] of Object.entries(headers)) {
    write(join(root, 'curation', name), [header, ...(files[name] ?? [])].join('\n') + '\n');
  }
}

function run(): string {
  try {
    execFileSync('node', [script, join(root, 'curation'), join(root, 'ui'), join(root, 'sources'), join(root, 'data')], {
      stdio: 'pipe',
    });
    return '';
  } catch (error) {
    return String((error as { stderr: Buffer }).stderr);
  }
}

const output = (name: string) => JSON.parse(readFileSync(join(root, 'ui', name), 'utf8'));

beforeEach(() => {
  root = mkdtempSync(join(tmpdir(), 'curation-'));
  write(join(root, 'data', 'catalog.json'), JSON.stringify({ apps: [{ fullName: 'a/One' }, { fullName: 'hluk/CopyQ' }] }));
  write(join(root, 'data', 'windows.json'), JSON.stringify({ apps: [] }));
  write(join(root, 'data', 'github.json'), '[]');
  write(join(root, 'data', 'practical.json'), '[]');
  write(join(root, 'data', 'monthly.json'), JSON.stringify([{ number: 1, projects: [{ repo: 'm/Listed' }, { repo: 'm/other' }] }]));
  write(join(root, 'data', 'project_index.json'), JSON.stringify({ 'm/Listed': ['ai'] }));
  write(join(root, 'sources', 'open-source-mac-os-apps', 'applications.json'), '[]');
  write(join(root, 'sources', 'scoop-extras', 'manifests.json'), '[]');
  for (const name of ['ui-overrides.tsv', 'ui-summaries.tsv', 'ui-feature-tags.tsv', 'ui-aliases.tsv']) {
    write(join(root, 'curation', name), 'repo\tsource\tevidence\n');
  }
  mkdirSync(join(root, 'ui'));
});

afterEach(() => rmSync(root, { recursive: true, force: true }));

describe('curation generator', () => {
  it('writes the usage steps in table order under the catalog spelling and the other tables by lower-cased name', () => {
    tables({
      'usage-steps.tsv': [`hluk/CopyQ\t第一步。\t\t${readme('hluk/CopyQ')}\tquoted`, `a/One\t第一步。\t第二步。\t${readme('a/one')}\tquoted`],
      'alternative-pairs.tsv': [`hluk/CopyQ\t适合。\t提醒。\t${readme('hluk/CopyQ')}\tquoted`],
      'monthly-descriptions.tsv': [`m/Listed\t一段描述\t${readme('m/Listed')}\tquoted`],
    });
    expect(run()).toBe('');
    expect(Object.entries(output('usageSteps.json'))).toEqual([
      ['hluk/CopyQ', ['第一步。']],
      ['a/One', ['第一步。', '第二步。']],
    ]);
    expect(output('alternativePairs.json')).toEqual({ 'hluk/copyq': { fit: '适合。', limit: '提醒。' } });
    expect(output('monthlyDescriptions.json')).toEqual({ 'm/listed': '一段描述' });
  });

  it.each([
    ['usage-steps.tsv', `a/one\t第一步。\t\t${readme('a/one')}\tquoted`, 'a/one is not a repository this table may name'],
    ['usage-steps.tsv', `a/One\t第一步。\t\t${readme('b/two')}\tquoted`, 'a/One names the unknown source'],
    ['usage-steps.tsv', `a/One\t第一步。\t\t${readme('a/One')}\t`, 'a/One quotes nothing of'],
    ['usage-steps.tsv', `a/One\t\t第二步。\t${readme('a/One')}\tquoted`, 'a/One has an empty cell'],
    ['alternative-pairs.tsv', `a/One\t适合。\t提醒。\t${readme('a/One')}\tquoted`, 'a/One is not a repository this table may name'],
    ['alternative-pairs.tsv', `hluk/CopyQ\t适合。\t\t${readme('hluk/CopyQ')}\tquoted`, 'hluk/CopyQ has an empty cell'],
    ['monthly-descriptions.tsv', `m/other\t描述\t${readme('m/other')}\tquoted`, 'm/other is not a repository this table may name'],
    ['monthly-descriptions.tsv', `m/Listed\t描述\t${readme('m/Listed')}\tquoted\nM/listed\t描述\t${readme('m/Listed')}\tquoted`, 'm/listed appears twice'],
  ])('refuses in %s the row %j', (name, row, fault) => {
    tables({ [name]: [row] });
    expect(run()).toContain(fault);
  });
});
