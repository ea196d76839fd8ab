import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeBridge } from '../shell/fakeBridge';
import { mergeRemote, remoteTerm, remoteWait, useRepoSearch } from './repoSearch';

const row = (full_name: string) => ({
  full_name,
  description: null,
  language: 'Go',
  stargazers_count: 3,
  topics: [],
  pushed_at: '2026-01-02T00:00:00Z',
  archived: false,
});

describe('remoteTerm', () => {
  it.each([
    ['  录屏 ', '录屏'],
    ['git@github.com:a/b', ''],
    ['~/code', ''],
    ['/usr/bin', ''],
    ['owner/name', ''],
    ['https://example.com', ''],
    ['a\\b', ''],
    ['x ?q=1', ''],
    ['x &Sort=stars', ''],
    ['c++ ide', 'c++ ide'],
    ['what?', 'what?'],
  ])('%s searches %j', (text, term) => expect(remoteTerm(text)).toBe(term));
});

describe('mergeRemote', () => {
  const shown = [{ fullName: 'a/one' }];
  const catalog = [{ fullName: 'a/one' }, { fullName: 'B/Two' }];
  it('moves rows that are catalog items into the local list, once', () => {
    const rows = [{ fullName: 'A/ONE' }, { fullName: 'b/two' }, { fullName: 'c/three' }, { fullName: 'C/Three' }];
    expect(mergeRemote(shown, catalog, rows)).toEqual({
      local: [{ fullName: 'a/one' }, { fullName: 'B/Two' }],
      github: [{ fullName: 'c/three' }],
    });
  });
  it('keeps the shown items without rows', () => {
    expect(mergeRemote(shown, catalog, [])).toEqual({ local: shown, github: [] });
  });
});

describe('useRepoSearch', () => {
  let host: FakeBridge;
  beforeEach(() => {
    vi.useFakeTimers();
    host = new FakeBridge();
    window.__tavelo = host;
  });
  afterEach(() => {
    vi.useRealTimers();
    delete window.__tavelo;
  });

  it('sends one request per pause and drops an answer for an older term', async () => {
    let answerOld: (value: { ok: true; json: string }) => void = () => {};
    host.expect('find_repositories', () => new Promise((resolve) => (answerOld = resolve)));
    const { result, rerender } = renderHook(({ term }) => useRepoSearch(term), { initialProps: { term: 'v' } });
    rerender({ term: 'vi' });
    await act(async () => vi.advanceTimersByTime(remoteWait));
    expect(host.calls).toEqual([{ name: 'find_repositories', args: { query: 'vi' } }]);
    expect(result.current.pending).toBe(true);

    host.expect('find_repositories', { ok: true, json: JSON.stringify([row('n/new')]) });
    rerender({ term: 'vim' });
    await act(async () => vi.advanceTimersByTime(remoteWait));
    await act(async () => answerOld({ ok: true, json: JSON.stringify([row('o/old')]) }));
    expect(result.current.pending).toBe(false);
    expect(result.current.rows.map((entry) => [entry.fullName, entry.title, entry.summary, entry.stars])).toEqual([['n/new', 'new', '', 3]]);
  });

  it('searches nothing for an empty term and retries a failure', async () => {
    const { result, rerender } = renderHook(({ term }) => useRepoSearch(term), { initialProps: { term: '' } });
    await act(async () => vi.advanceTimersByTime(remoteWait * 2));
    expect(host.calls).toEqual([]);
    expect(result.current.pending).toBe(false);

    host.expect('find_repositories', { ok: false, error: 'GitHub 搜索受限，请稍后重试' });
    rerender({ term: 'vim' });
    await act(async () => vi.advanceTimersByTime(remoteWait));
    expect(result.current.error).toBe('GitHub 搜索受限，请稍后重试');
    host.expect('find_repositories', { ok: true, json: '[]' });
    act(() => result.current.retry());
    expect(result.current.error).toBe('');
    expect(result.current.pending).toBe(true);
    await act(async () => vi.advanceTimersByTime(remoteWait));
    expect(result.current.pending).toBe(false);
    expect(host.pending).toBe(0);
  });
});
