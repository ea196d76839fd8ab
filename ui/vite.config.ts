import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';

export default defineConfig({
  plugins: [react()],
  build: {
    target: 'es2022',
    modulePreload: { polyfill: false },
  },
  test: {
    environment: 'jsdom',
    // Rendering the whole shell in jsdom takes seconds on a loaded machine.
    testTimeout: 20000,
  },
});
