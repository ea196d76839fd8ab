import { act, cleanup } from '@testing-library/react';
import { afterEach, beforeEach, expect } from 'vitest';
import { FakeBridge } from './fakeBridge';

// For the tests of the calling file or block: a fresh FakeBridge as the window host before each
// test; after it, what the test rendered is unmounted, the last effects run, every call must have
// been expected and every expected call made, and the host is taken away. Gives the current
// test's host.
export function useFakeBridge(): () => FakeBridge {
  let host = new FakeBridge();
  beforeEach(() => {
    host = new FakeBridge();
    window.__tavelo = host;
  });
  afterEach(async () => {
    cleanup();
    await act(async () => {});
    expect(host.unexpected).toEqual([]);
    expect(host.pending).toBe(0);
    delete window.__tavelo;
  });
  return () => host;
}
