import { act, cleanup, render, screen } from '@testing-library/react';
import { Suspense } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { lazyView } from './lazyView';

afterEach(cleanup);

function Greeting({ name }: { name: string }) {
  return <p>你好，{name}</p>;
}

// A module load that the test finishes.
function deferred() {
  let finish: (view: typeof Greeting) => void = () => {};
  const load = vi.fn(() => new Promise<typeof Greeting>((resolve) => (finish = resolve)));
  return { load, finish: (view: typeof Greeting) => finish(view) };
}

describe('lazyView', () => {
  it('shows the fallback until the module is in, and loads it once', async () => {
    const { load, finish } = deferred();
    const View = lazyView(load);
    const { rerender } = render(
      <Suspense fallback={<p>载入中</p>}>
        <View name="甲" />
      </Suspense>,
    );
    expect(screen.getByText('载入中')).toBeTruthy();
    rerender(
      <Suspense fallback={<p>载入中</p>}>
        <View name="乙" />
      </Suspense>,
    );
    await act(async () => finish(Greeting));
    expect(screen.getByText('你好，乙')).toBeTruthy();
    expect(screen.queryByText('载入中')).toBeNull();
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('draws at once, without the fallback, once preloaded', async () => {
    const { load, finish } = deferred();
    const View = lazyView(load);
    const preloaded = View.preload();
    expect(View.preload()).toBe(preloaded);
    finish(Greeting);
    await preloaded;
    const fallback = vi.fn(() => <p>载入中</p>);
    function Fallback() {
      return fallback();
    }
    render(
      <Suspense fallback={<Fallback />}>
        <View name="丙" />
      </Suspense>,
    );
    expect(screen.getByText('你好，丙')).toBeTruthy();
    expect(fallback).not.toHaveBeenCalled();
    expect(load).toHaveBeenCalledTimes(1);
  });
});
