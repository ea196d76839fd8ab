import type { z } from 'zod';
import type { appSchema, catalogSchema, chartsSchema, machineSchema, startupSchema, transferSchema } from './answers';

// The records the core sends, as their checked shapes (answers.ts) give them.
export type Transfer = z.infer<typeof transferSchema>;
export type CatalogApp = z.infer<typeof appSchema>;
export type Catalog = z.infer<typeof catalogSchema>;
export type Charts = z.infer<typeof chartsSchema>;
export type Machine = z.infer<typeof machineSchema>;
export type Startup = z.infer<typeof startupSchema>;
