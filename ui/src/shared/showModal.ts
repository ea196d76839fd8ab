// Shows the dialog as modal (where the engine has no showModal, it is only marked open) and
// gives the effect's clean-up, which closes it again.
export function showModal(dialog: HTMLDialogElement): () => void {
  if (typeof dialog.showModal === 'function') {
    if (!dialog.open) dialog.showModal();
  } else dialog.setAttribute('open', '');
  return () => {
    if (dialog.open && typeof dialog.close === 'function') dialog.close();
  };
}
