import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { RepoCard } from './RepoCard';

const row = { fullName: 'owner/tool', summary: '', stars: 1234567, language: null, pushed_at: '2026-10-09T01:02:03Z', archived: true, topics: ['a', 'b', 'c', 'd', 'e', 'f'] };

afterEach(() => {
  cleanup();
  Object.defineProperty(navigator, 'clipboard', { value: undefined, configurable: true });
});

describe('RepoCard', () => {
  it('shows the counts, the info and topic lines and the reason', () => {
    render(<RepoCard row={row} reason="适合新手" />);
    expect(screen.getByText('1,234,567')).toBeTruthy();
    expect(screen.getByText('适合新手')).toBeTruthy();
    expect(screen.getByText('该项目暂无简介')).toBeTruthy();
    expect(screen.getByText('2026-10-09 · 已归档')).toBeTruthy();
    expect(screen.getByText('a · b · c · d · e')).toBeTruthy();
  });

  it.each([
    { name: 'a clipboard that takes the address', clipboard: { writeText: () => Promise.resolve() }, label: '已复制', shown: false },
    { name: 'a clipboard that refuses', clipboard: { writeText: () => Promise.reject(new Error('denied')) }, label: '复制仓库地址', shown: true },
    { name: 'no clipboard', clipboard: undefined, label: '复制仓库地址', shown: true },
  ])('copies the web address with $name', async ({ clipboard, label, shown }) => {
    const written: string[] = [];
    const spy = clipboard && { writeText: (text: string) => (written.push(text), clipboard.writeText()) };
    Object.defineProperty(navigator, 'clipboard', { value: spy, configurable: true });
    render(<RepoCard row={row} />);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '复制仓库地址' })));
    expect(screen.getByRole('button', { name: '复制仓库地址' }).textContent).toBe(label);
    expect(!!screen.queryByText('https://github.com/owner/tool')).toBe(shown);
    if (clipboard) expect(written).toEqual(['https://github.com/owner/tool']);
  });
});
