import { use, type ComponentType } from 'react';

// A view whose module loads on first use (or on `preload`), so the page's first script stays
// small. Until the module is in, the view suspends: the nearest Suspense boundary shows its
// fallback. Once loaded, the view renders at once, with no fallback in between.
export function lazyView<P extends object>(load: () => Promise<ComponentType<P>>) {
  let loaded: ComponentType<P> | undefined;
  let pending: Promise<ComponentType<P>> | undefined;
  const preload = () =>
    (pending ??= load().then((component) => {
      loaded = component;
      return component;
    }));
  function LazyView(props: P) {
    const View = loaded ?? use(preload());
    return <View {...props} />;
  }
  return Object.assign(LazyView, { preload });
}
