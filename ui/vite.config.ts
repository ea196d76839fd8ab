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
    // One style sheet for the whole page, in the sources' order, so a view that loads later
    // draws with the same cascade as before.
    cssCodeSplit: false,
    rolldownOptions: {
      output: {
        codeSplitting: {
          // What the boot screen needs (React, the answers' checks, the icons) in the first
          // script, and the code below the views in one chunk that loads with the shell, rather
          // than dozens of tiny requests.
          groups: [
            {
              name: 'boot',
              priority: 3,
              test: /node_modules[\\/](react|react-dom|scheduler|zod)[\\/]|[\\/]src[\\/]shell[\\/](commands|answers|bridge)\./,
            },
            { name: 'icons', priority: 2, test: /node_modules[\\/]lucide-react[\\/]/ },
            {
              name: 'app',
              priority: 1,
              test: /[\\/]src[\\/](shared(?![\\/]assistant[\\/])|data)[\\/].*\.(tsx?|json)$|node_modules[\\/]pinyin-pro[\\/]/,
            },
          ],
        },
      },
    },
  },
  test: {
    environment: 'jsdom',
    // The page's tests render whole views; a loaded machine runs them slowly.
    testTimeout: 30000,
  },
});
