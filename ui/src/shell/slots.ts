import type { ComponentType, ReactNode } from 'react';
import type { Monthly, Project } from '../data/types';
import type { AssistantState } from '../shared/assistant/useAssistant';
import type { CatalogItem } from '../shared/catalog';
import type { ChartState } from '../shared/chart';
import type { MonthlyDialog } from '../shared/monthlyState';
import type { Inventory, Operation } from './software/types';
import type { Listings, Theme } from './storage';
import type { Catalog, Machine, Transfer } from './types';
import type { Update } from './update/useUpdate';

// What the shell hands to the views. A view plugs into `AppShell` through its `views` slot
// (or one of the dialog slots) with a component taking exactly the inputs named here; a slot
// left empty shows the view's name only. main.tsx is the one place that fills the slots.

export type ViewKey =
  | 'explore'
  | 'apps'
  | 'alternatives'
  | 'assistant'
  | 'charts'
  | 'monthly'
  | 'saved'
  | 'downloads'
  | 'library'
  | 'settings';
export type ShelfKey = 'picks' | 'arrivals' | 'essentials' | 'recent';
export type PageKey = ViewKey | ShelfKey | 'search';

// The same object for every view.
export interface Actions {
  platform: string;
  saved: ReadonlySet<string>; // favourite names as the catalog writes them
  installed: Readonly<Record<string, string>>; // repository to installed version text
  updates: ReadonlySet<string>;
  busy: ReadonlySet<string>; // repositories with a queued or downloading transfer
  open: (item: CatalogItem, focusFile?: boolean) => void;
  save: (item: CatalogItem) => void;
}

// The monthly state: the issue list, received icons (lower-cased repository to Base64 WebP), the
// refresh with its busy flag and warning, and the open dialog (an issue's reader or a project's
// dialog) with its opener.
export interface MonthlyState {
  data: Monthly;
  icons: Readonly<Record<string, string>>;
  busy?: boolean;
  warning?: string;
  refresh?: () => void;
  dialog?: MonthlyDialog | null;
  read?: (number: number, project?: Project) => void;
  close?: () => void;
}

export interface SearchFilter {
  value: string; // a category key, empty for all
  set: (value: string) => void;
}

export interface ViewInputs {
  explore: {
    listings: Listings;
    shelf: ShelfKey;
    select: (shelf: ShelfKey) => void;
    items: CatalogItem[];
    index: ReadonlyMap<string, CatalogItem>;
    actions: Actions;
    go: (page: ViewKey | ShelfKey) => void;
    monthly: MonthlyState;
  };
  assistant: { items: CatalogItem[]; actions: Actions; assistant: AssistantState };
  alternatives: { items: CatalogItem[]; actions: Actions; selected: string | null; select: (title: string | null) => void };
  monthly: { monthly: MonthlyState; index: ReadonlyMap<string, CatalogItem>; actions: Actions };
  saved: {
    items: CatalogItem[];
    platforms: Catalog['platforms'];
    actions: Actions;
    browse: () => void;
    notice: (text: string) => void;
  };
  library: {
    items: CatalogItem[];
    index: ReadonlyMap<string, CatalogItem>;
    actions: Actions;
    scanning: boolean;
    scan: () => void;
    browse: () => void;
    installing: string;
    inventory: Inventory;
    checked: string;
    date: string;
    packages: Machine['packages'];
    manage: (items: CatalogItem[], operation: Operation) => void;
    remind: boolean;
    toggleReminder: () => void;
    ignore: (repo: string, version?: string) => void;
  };
  downloads: {
    receive: (transfer: Transfer) => void;
    update: Update;
    removeTransfer: (id: number) => Promise<void>;
    showUpdate: () => void;
    history: Transfer[];
    index: ReadonlyMap<string, CatalogItem>;
    actions: Actions;
    notice: (text: string) => void;
    browse: () => void;
  };
  settings: {
    update: Update;
    machine: Machine;
    onDirectory: (path: string) => void;
    theme: Theme;
    onTheme: (theme: Theme) => void;
    count: number;
    date: string;
    sync: () => void;
    syncing: boolean;
    notice: (text: string) => void;
    assistant: ReactNode; // the assistant's row
  };
  // "apps", "charts", "search" and the shelf pages; a fresh instance for every page.
  list: {
    page: 'apps' | 'charts' | 'search' | ShelfKey;
    catalog: CatalogItem[];
    compare: (title: string) => void;
    listings: Listings;
    searchFilter: SearchFilter;
    chart: ChartState;
    monthly: MonthlyState;
    items: CatalogItem[];
    actions: Actions;
    text: string;
    notice: (text: string) => void;
  };
}

export interface DetailsInputs {
  items: CatalogItem[];
  issue: Monthly['issues'][number] | undefined;
  catalog: Catalog;
  item: CatalogItem;
  machine: Machine;
  actions: Actions;
  focusFile: boolean;
  transfer: Transfer | undefined;
  installing: string;
  checking: boolean;
  managed: boolean;
  install: () => void;
  close: () => void;
  downloads: () => void;
  onDownload: (transfer: Transfer) => void;
  toast: string;
  notice: (text: string) => void;
  assistant: AssistantState;
}

export interface PublicDetailsInputs {
  repo: string;
  close: () => void;
  machine: Machine;
  onDownload: (transfer: Transfer) => void;
  downloads: () => void;
  transfer: Transfer | undefined;
}

export interface MonthlyDialogInputs {
  monthly: MonthlyState;
  items: CatalogItem[];
  actions: Actions;
  assistant: AssistantState;
}

export interface ShellSlots {
  views?: { [K in keyof ViewInputs]?: ComponentType<ViewInputs[K]> };
  details?: ComponentType<DetailsInputs>; // the catalog details dialog
  publicDetails?: ComponentType<PublicDetailsInputs>; // a repository outside the catalog
  openProject?: ComponentType<{ repo: string }>; // content while the search text names a repository
  monthlyReader?: ComponentType<MonthlyDialogInputs>;
}
