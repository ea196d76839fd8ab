import { describe, expect, it } from 'vitest';
import builtin from '../../../../data/catalog.json?raw';
import { curatedRequirements, systemRequirement } from './systemRequirement';

describe('systemRequirement', () => {
  it('keys the rows named by project (Maccy, Stats) by the repositories the built-in catalog lists', () => {
    const apps = JSON.parse(builtin).apps as { fullName: string; name: string }[];
    const byName = (name: string) => apps.filter((app) => app.name.toLowerCase() === name).map((app) => app.fullName.toLowerCase());
    expect(byName('maccy')).toEqual(['p0deje/maccy']);
    expect(byName('stats')).toEqual(['exelban/stats']);
    expect(byName('easydict')).toEqual([]);
    expect(byName('miaoyan')).toEqual([]);
    expect(curatedRequirements.macos['p0deje/maccy']).toBe('macOS 14 及以上');
  });

  it.each([
    ['p0deje/Maccy', 'macOS 14 及以上'],
    ['exelban/stats', 'macOS 12 及以上正式版'],
    ['some/other', 'macOS · 最低版本请查看项目说明'],
  ])('%s', (repo, text) => expect(systemRequirement('macos', repo)).toBe(text));
});
