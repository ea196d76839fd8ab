import { describe, expect, it } from 'vitest';
import coreIssues from '../../../data/monthly.json';
import coreIndex from '../../../data/project_index.json';
import { builtinIssues, groupKeys, monthlyGroups } from '.';

describe('built-in monthly copy', () => {
  it('equals the core list issue for issue', () => {
    const numbers = (list: readonly { number: number }[]) => list.map((issue) => issue.number);
    expect(numbers(builtinIssues)).toEqual(numbers(coreIssues));
    coreIssues.forEach((issue, at) => expect(builtinIssues[at]).toEqual(issue));
  });

  it('holds 24 consecutive issues from 128 down', () => {
    const numbers = builtinIssues.map((issue) => issue.number);
    expect(numbers).toEqual(Array.from({ length: 24 }, (_, at) => 128 - at));
  });
});

describe('group table', () => {
  const projects = new Set(builtinIssues.flatMap((issue) => issue.projects.map((project) => project.repo)));

  it('has exactly the rows of the core project index', () => {
    expect(Object.keys(monthlyGroups).sort()).toEqual(Object.keys(coreIndex).sort());
    for (const [repo, keys] of Object.entries(coreIndex)) {
      expect(monthlyGroups[repo], repo).toEqual(keys);
    }
  });

  it('names projects of the built-in issues in their exact letter case', () => {
    const strangers = Object.keys(monthlyGroups).filter((repo) => !projects.has(repo));
    expect(strangers).toEqual([]);
  });

  it('gives every row one or two different catalog groups', () => {
    const known = new Set<string>(groupKeys);
    const sound = (keys: readonly string[]) =>
      keys.length >= 1 && keys.length <= 2 && new Set(keys).size === keys.length && keys.every((key) => known.has(key));
    const faulty = Object.entries(monthlyGroups).filter(([, keys]) => !sound(keys));
    expect(faulty).toEqual([]);
  });
});
