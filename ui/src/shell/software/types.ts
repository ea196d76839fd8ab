// What the core's `installed` answers, and what the software state reads of a catalog item.
export interface ActionRecord {
  id: number;
  repo: string;
  operation: Operation;
  version: string;
  error: string;
  created: number;
}

export type Operation = 'install' | 'upgrade' | 'uninstall';

export interface Inventory {
  versions: Record<string, string>;
  managed: string[];
  history: ActionRecord[];
}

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
