import { defineConfig } from 'vitest/config';

// The search benchmark runs as one vitest file in Node so that it imports the interface's own
// TypeScript modules unchanged.
export default defineConfig({
  test: {
    include: ['keystroke.bench.ts'],
    testTimeout: 600000,
  },
});
