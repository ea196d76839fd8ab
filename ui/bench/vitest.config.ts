import { defineConfig } from 'vitest/config';

// The benchmarks run as vitest files in Node so that they import the interface's own
// TypeScript modules unchanged.
export default defineConfig({
  test: {
    include: ['keystroke.bench.ts', 'documents.bench.ts'],
    testTimeout: 600000,
  },
});
