import { describe, expect, it } from 'vitest';
import { builtinIssues } from '../data';
import { monthlyOnly } from './monthly';
import { monthlyMatches } from './monthlySearch';

describe('monthly project descriptions', () => {
  const listed = monthlyOnly([]);
  const entry = (repo: string) => listed.find((item) => item.fullName === repo);

  it('takes the team description where there is one and the summary otherwise', () => {
    expect(entry('da-luce/astroterm')?.description).toBe('在终端实时查看恒星、行星和星座的位置');
    expect(entry('da-luce/astroterm')?.summary).toBe('终端里的天文馆。');
    expect(entry('MoFeng2223/BrimDeck')?.description).toBe('查看 AI 编程额度的灵动岛。');
  });

  it('lets the monthly search find a project by words of its description alone', () => {
    const found = monthlyMatches(builtinIssues, '星座', new Set()).map(({ project }) => project.repo);
    expect(found).toContain('da-luce/astroterm');
  });
});
