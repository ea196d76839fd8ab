import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AlternativesView } from './features/alternatives/AlternativesView';
import { AssistantView } from './features/assistant/AssistantView';
import { ListView } from './features/browse/ListView';
import { OpenProjectPage } from './features/details/OpenProjectPage';
import { ProjectDetails } from './features/details/ProjectDetails';
import { PublicProjectDetails } from './features/details/PublicProjectDetails';
import { DownloadsView } from './features/downloads/DownloadsView';
import { ExploreView } from './features/explore/ExploreView';
import { LibraryView } from './features/library/LibraryView';
import { MonthlyDialogs } from './features/monthly/MonthlyDialogs';
import { MonthlyView } from './features/monthly/MonthlyView';
import { SavedView } from './features/saved/SavedView';
import { SettingsView } from './features/settings/SettingsView';
import { Root } from './shell/Root';
import type { ShellSlots } from './shell/slots';
import './index.css';

// The views that have landed, each in its slot of the shell.
const slots: ShellSlots = {
  views: {
    explore: ExploreView,
    alternatives: AlternativesView,
    assistant: AssistantView,
    list: ListView,
    monthly: MonthlyView,
    saved: SavedView,
    downloads: DownloadsView,
    library: LibraryView,
    settings: SettingsView,
  },
  details: ProjectDetails,
  publicDetails: PublicProjectDetails,
  openProject: OpenProjectPage,
  monthlyReader: MonthlyDialogs,
};

window.addEventListener('contextmenu', (event) => event.preventDefault(), { capture: true });

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Root slots={slots} />
  </StrictMode>,
);
