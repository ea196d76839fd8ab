import type { Answer } from '../answers';

// What the core's `installed` answers, and what the software state reads of a catalog item.
export type Inventory = Answer<'installed'>;
export type ActionRecord = Inventory['history'][number];
export type Operation = ActionRecord['operation'];

export const emptyInventory: Inventory = { versions: {}, managed: [], history: [] };

export interface SoftwareItem {
  fullName: string;
  title: string;
  version?: string | null;
}

export interface Preferences {
  ignored: Record<string, string>;
  remind: boolean;
}
