import { describe, expect, it } from 'vitest';

// The interface's layers: every view lives in features/<view>/ and may import the shell
// (shell/), the shared modules (shared/, data/) and its own folder, never another view.
// The shell and the shared modules import no view; main.tsx puts the views into the shell.

// Every source file of the interface as text, keyed "./<path below src>".
const tree: Record<string, string> = import.meta.glob('./**/*.{ts,tsx}', {
  query: '?raw',
  import: 'default',
  eager: true,
});

// The folder part of a path, and a path with "." and ".." segments resolved.
const folderOf = (path: string) => path.split('/').slice(0, -1).join('/');
function resolve(folder: string, target: string): string {
  const parts = folder ? folder.split('/') : [];
  for (const part of target.split('/')) {
    if (part === '..') parts.pop();
    else if (part !== '.') parts.push(part);
  }
  return parts.join('/');
}

// The module paths one source file imports, statically, by re-export or dynamically.
function importsOf(text: string): string[] {
  const found: string[] = [];
  const pattern = /(?:\bfrom\s*|\bimport\s*\(\s*|\bimport\s+)(['"])([^'"]+)\1/g;
  for (const match of text.matchAll(pattern)) found.push(match[2]);
  return found;
}

// "features/<view>" for a path below src/features, "shell", "shared" or "data" for the others.
function zoneOf(path: string): string {
  const parts = path.split('/');
  return parts[0] === 'features' ? `features/${parts[1]}` : parts[0];
}

// Each import that crosses a wall, as "from -> imported path" (paths relative to src/).
function crossings(files: { path: string; text: string }[]): string[] {
  const wrong: string[] = [];
  for (const file of files) {
    const from = zoneOf(file.path);
    for (const target of importsOf(file.text)) {
      if (!target.startsWith('.')) continue;
      const resolved = resolve(folderOf(file.path), target);
      const to = zoneOf(resolved);
      if (!to.startsWith('features/') || to === from || file.path === 'main.tsx') continue;
      wrong.push(`${file.path} -> ${resolved}`);
    }
  }
  return wrong;
}

function sources(): { path: string; text: string }[] {
  return Object.entries(tree).map(([key, text]) => ({ path: key.slice(2), text }));
}

describe('layers', () => {
  it.each([
    ['features/saved/View.tsx', "import { x } from '../library/parts';", ['features/saved/View.tsx -> features/library/parts']],
    ['features/saved/View.tsx', "export { x } from '../../features/library';", ['features/saved/View.tsx -> features/library']],
    ['features/saved/View.tsx', "const m = await import('../library/Big');", ['features/saved/View.tsx -> features/library/Big']],
    ['features/saved/View.tsx', "import '../library/style.css';", ['features/saved/View.tsx -> features/library/style.css']],
    ['shell/AppShell.tsx', "import { LibraryView } from '../features/library/LibraryView';", ['shell/AppShell.tsx -> features/library/LibraryView']],
    ['shared/catalog.ts', "import { y } from '../features/explore/y';", ['shared/catalog.ts -> features/explore/y']],
    ['features/saved/View.tsx', "import { a } from './parts';\nimport { b } from '../../shell/commands';\nimport { c } from '../../shared/routes';\nimport { d } from 'react';", []],
    ['main.tsx', "import { SavedView } from './features/saved/SavedView';", []],
  ])('%s: %s', (path, text, expected) => {
    expect(crossings([{ path, text }])).toEqual(expected);
  });

  it('holds for the interface as it is', () => {
    const files = sources();
    expect(files.some((file) => file.path === 'shell/commands.ts')).toBe(true);
    expect(crossings(files)).toEqual([]);
  });
});
