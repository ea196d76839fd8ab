import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { ListView } from './features/browse/ListView';
import { ExploreView } from './features/explore/ExploreView';
import { LibraryView } from './features/library/LibraryView';
import { SavedView } from './features/saved/SavedView';
import { SettingsView } from './features/settings/SettingsView';
import { Root } from './shell/Root';
import type { ShellSlots } from './shell/slots';
import './index.css';

// The views that have landed, each in its slot of the shell.
const slots: ShellSlots = {
  views: { explore: ExploreView, list: ListView, saved: SavedView, library: LibraryView, settings: SettingsView },
};

window.addEventListener('contextmenu', (event) => event.preventDefault(), { capture: true });

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Root slots={slots} />
  </StrictMode>,
);
