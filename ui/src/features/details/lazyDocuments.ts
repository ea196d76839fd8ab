import { lazy } from 'react';

// The document bundle, one chunk loaded on first use.
const bundle = () => import('../../documents');
export const LazyProjectInfo = lazy(bundle);
export const LazyDocumentView = lazy(() => bundle().then((module) => ({ default: module.DocumentView })));
