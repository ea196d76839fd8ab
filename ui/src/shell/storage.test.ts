import { afterEach, describe, expect, it, vi } from 'vitest';
import { extendListings, storedListings, storedSearchHistory, storedTheme, writeStored } from './storage';

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe('stored preferences', () => {
  it.each([
    ['dark', 'dark'],
    ['light', 'light'],
    ['Dark', 'system'],
    ['blue', 'system'],
    [null, 'system'],
  ])('theme %s reads %s', (stored, theme) => {
    if (stored !== null) localStorage.setItem('tavelo.theme', stored);
    expect(storedTheme()).toBe(theme);
  });

  it.each([
    ['{', {}],
    ['[1,2]', {}],
    ['"text"', {}],
    ['{"a/b": 5, "c/d": "x", "e/f": null}', { 'a/b': 5 }],
  ])('listings %s read %j', (stored, map) => {
    localStorage.setItem('tavelo.listings.macos', stored);
    expect(storedListings('macos')).toEqual(map);
  });

  it.each([
    ['{"a":1}', []],
    ['not json', []],
    ['["x", 3, " ", "y"]', ['x', 'y']],
  ])('search history %s reads %j', (stored, history) => {
    localStorage.setItem('tavelo.searchHistory', stored);
    expect(storedSearchHistory()).toEqual(history);
  });

  it('falls back when the storage cannot be read and ignores a failed write', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('full');
    });
    expect(storedTheme()).toBe('system');
    expect(storedListings('macos')).toEqual({});
    expect(writeStored('tavelo.theme', 'dark')).toBe(false);
  });
});

describe('extendListings', () => {
  const mac = { macos: { file: true } };
  it('gives unseen listed apps the time and keeps the map when nothing is new', () => {
    const apps = [
      { fullName: 'A/B', stars: 0, downloads: mac },
      { fullName: 'c/d', stars: 0, github: true },
      { fullName: 'w/x', stars: 0, downloads: { windows: { file: true } } },
    ];
    const map = { 'a/b': 1 };
    const extended = extendListings(map, apps, 'macos', 9);
    expect(extended).toEqual({ 'a/b': 1, 'c/d': 9 });
    expect(extendListings(extended, apps, 'macos', 10)).toBe(extended);
  });
});
