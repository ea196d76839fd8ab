import { loadEnv } from 'vite';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';

// Settings that the program's build writes as an env file into its build folder (named by
// TAVELO_BUILD_DATA); without one, as in the interface's own tests, the program's repository
// has no owner.
const buildFolder = (globalThis as { process?: { env: Record<string, string | undefined> } }).process?.env
  .TAVELO_BUILD_DATA;
const ownRepository = (buildFolder && loadEnv('production', buildFolder, 'TAVELO_').TAVELO_OWN_REPOSITORY) || '/Tavelo';

export default defineConfig({
  plugins: [react()],
  define: { __TAVELO_OWN_REPOSITORY__: JSON.stringify(ownRepository) },
  build: {
    target: 'es2022',
    modulePreload: { polyfill: false },
  },
  test: {
    environment: 'jsdom',
    // The page's tests render whole views; a loaded machine runs them slowly.
    testTimeout: 30000,
  },
});
