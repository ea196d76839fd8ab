import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useRef, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { listCatalog } from '../shared/catalog';
import { rankItems } from '../shared/search';
import { SearchBox } from './SearchBox';

const items = listCatalog(
  ['Alpha', 'Alpine', 'Alto'].map((title) => ({
    fullName: `o/${title.toLowerCase()}`,
    name: title.toLowerCase(),
    title,
    summary: '',
    stars: 0,
    topics: [],
    localCategory: 'other',
    downloads: { macos: { file: true } },
  })),
  'macos',
);

let shellText = '';
function Harness() {
  const [text, setText] = useState('');
  const field = useRef<HTMLInputElement>(null);
  shellText = text;
  return (
    <div
      onKeyDown={(event) => {
        if (event.key === 'Escape') setText('');
      }}
    >
      <SearchBox text={text} setText={setText} matches={text.trim() ? rankItems(items, text) : items} field={field} />
    </div>
  );
}

const field = () => screen.getByRole('combobox', { name: '搜索应用' }) as HTMLInputElement;
const options = () => screen.queryAllByRole('option').map((option) => option.textContent);
const history = () => JSON.parse(localStorage.getItem('tavelo.searchHistory') ?? '[]');

beforeEach(() => {
  localStorage.clear();
  window.location.hash = '';
});
afterEach(cleanup);

describe('SearchBox', () => {
  it('shows the history and common searches while blank, matches only after an arrow key', () => {
    localStorage.setItem('tavelo.searchHistory', JSON.stringify(['录屏', ' ', 7, 'a', 'b', 'c', 'd', 'e', 'f']));
    render(<Harness />);
    fireEvent.focus(field());
    expect(options().slice(0, 6)).toEqual(['录屏', 'a', 'b', 'c', 'd', 'e']);
    fireEvent.change(field(), { target: { value: 'al' } });
    expect(options()).toEqual([]);
    fireEvent.keyDown(field(), { key: 'ArrowUp' });
    expect(options()).toHaveLength(3);
    expect(screen.getByRole('option', { selected: true }).textContent).toContain('Alto');
    fireEvent.keyDown(field(), { key: 'ArrowDown' });
    expect(screen.getByRole('option', { selected: true }).textContent).toContain('Alpha');
    expect(field().getAttribute('aria-activedescendant')).toBe(screen.getByRole('option', { selected: true }).id);
  });

  it('commits the highlighted match by its title and stores it first', () => {
    render(<Harness />);
    fireEvent.change(field(), { target: { value: 'alp' } });
    fireEvent.keyDown(field(), { key: 'ArrowDown' });
    fireEvent.keyDown(field(), { key: 'Enter' });
    expect(shellText).toBe('Alpha');
    expect(history()).toEqual(['Alpha']);
    expect(options()).toEqual([]);
  });

  it('commits a repository address as its name, moves a repeat to the front and keeps six', () => {
    localStorage.setItem('tavelo.searchHistory', JSON.stringify(['owner/name', '1', '2', '3', '4', '5']));
    render(<Harness />);
    fireEvent.change(field(), { target: { value: ' https://github.com/Owner/Name/issues ' } });
    fireEvent.keyDown(field(), { key: 'Enter' });
    expect(shellText).toBe('Owner/Name');
    expect(history()).toEqual(['Owner/Name', '1', '2', '3', '4', '5']);
    expect(window.location.hash).toBe('#/repo/Owner/Name');
    fireEvent.change(field(), { target: { value: '  录屏 ' } });
    fireEvent.keyDown(field(), { key: 'Enter' });
    expect(history()).toEqual(['录屏', 'Owner/Name', '1', '2', '3', '4']);
  });

  it('commits nothing for blank text and clears the history on request', () => {
    localStorage.setItem('tavelo.searchHistory', '["x"]');
    render(<Harness />);
    fireEvent.focus(field());
    fireEvent.keyDown(field(), { key: 'Enter' });
    expect(history()).toEqual(['x']);
    fireEvent.focus(field());
    fireEvent.click(screen.getByRole('button', { name: '清空搜索历史' }));
    expect(localStorage.getItem('tavelo.searchHistory')).toBeNull();
    expect(options()).toEqual(['视频播放器', '剪贴板', '录屏', '远程桌面', '菜单栏管理', '翻译']);
  });

  it('closes the list on the first Escape and lets the second empty the search', () => {
    render(<Harness />);
    fireEvent.change(field(), { target: { value: 'al' } });
    fireEvent.keyDown(field(), { key: 'ArrowDown' });
    fireEvent.keyDown(field(), { key: 'Escape' });
    expect(options()).toEqual([]);
    expect(shellText).toBe('al');
    fireEvent.keyDown(field(), { key: 'Escape' });
    expect(shellText).toBe('');
  });

  it('changes nothing during a composition, Enter and arrows included', () => {
    render(<Harness />);
    fireEvent.compositionStart(field());
    fireEvent.change(field(), { target: { value: 'lu' } });
    expect(field().value).toBe('lu');
    expect(shellText).toBe('');
    fireEvent.keyDown(field(), { key: 'Enter', keyCode: 229 });
    fireEvent.keyDown(field(), { key: 'ArrowDown', keyCode: 229 });
    expect(history()).toEqual([]);
    expect(options()).toEqual([]);
    act(() => {
      field().value = '录';
      fireEvent.compositionEnd(field());
    });
    expect(shellText).toBe('录');
  });
});
