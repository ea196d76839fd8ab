import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { lazyView } from './shell/lazyView';
import { Root } from './shell/Root';
import type { ShellSlots } from './shell/slots';
// The page's style sheets, all in its first style sheet, in the order their cascade was written
// for (the views' sheets before the page's own, the documents' last).
import './shared/controls.css';
import './features/alternatives/alternatives.css';
import './shared/assistant/assistant.css';
import './features/assistant/localMatches.css';
import './features/assistant/assistant.css';
import './features/details/details.css';
import './features/downloads/downloads.css';
import './features/library/library.css';
import './features/monthly/monthly.css';
import './features/saved/saved.css';
import './features/settings/settings.css';
import './index.css';
import './documents/documents.css';
import './shared/assistant/brief.css';

// The views that have landed, each in its slot of the shell. Each view's module loads apart from
// the page's first script: the first view (发现) beside the shell while the boot screen waits,
// the others once the shell has drawn (or when first shown, should that come sooner).
const explore = lazyView(() => import('./features/explore/ExploreView').then((module) => module.ExploreView));
const views = {
  alternatives: lazyView(() => import('./features/alternatives/AlternativesView').then((module) => module.AlternativesView)),
  assistant: lazyView(() => import('./features/assistant/AssistantView').then((module) => module.AssistantView)),
  list: lazyView(() => import('./features/browse/ListView').then((module) => module.ListView)),
  monthly: lazyView(() => import('./features/monthly/MonthlyView').then((module) => module.MonthlyView)),
  saved: lazyView(() => import('./features/saved/SavedView').then((module) => module.SavedView)),
  downloads: lazyView(() => import('./features/downloads/DownloadsView').then((module) => module.DownloadsView)),
  library: lazyView(() => import('./features/library/LibraryView').then((module) => module.LibraryView)),
  settings: lazyView(() => import('./features/settings/SettingsView').then((module) => module.SettingsView)),
};
const dialogs = {
  details: lazyView(() => import('./features/details/ProjectDetails').then((module) => module.ProjectDetails)),
  publicDetails: lazyView(() =>
    import('./features/details/PublicProjectDetails').then((module) => module.PublicProjectDetails),
  ),
  openProject: lazyView(() => import('./features/details/OpenProjectPage').then((module) => module.OpenProjectPage)),
  monthlyReader: lazyView(() => import('./features/monthly/MonthlyDialogs').then((module) => module.MonthlyDialogs)),
};
const slots: ShellSlots = { views: { explore, ...views }, ...dialogs };
const later = () => {
  for (const view of [...Object.values(views), ...Object.values(dialogs)]) void view.preload();
};

window.addEventListener('contextmenu', (event) => event.preventDefault(), { capture: true });

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Root slots={slots} first={explore.preload} later={later} />
  </StrictMode>,
);
