// The document bundle, loaded on first use: `Text`, `DocumentView` and, as its default, the
// project information panel.
export { DocumentView, type Doc } from './DocumentView';
export { ProjectInfo as default, notesSource, type InfoItem, type Release } from './ProjectInfo';
export { Text } from './Text';
