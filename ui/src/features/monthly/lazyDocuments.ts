import { lazy } from 'react';

// The document bundle, one chunk loaded on first use.
const bundle = () => import('../../documents');
export const LazyProjectInfo = lazy(bundle);
export const LazyText = lazy(() => bundle().then((module) => ({ default: module.Text })));
