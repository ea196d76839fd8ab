import type { Transfer } from '../shell/types';

// Transfers that hold a place in the queue; a paused one does not.
export function isBusyTransfer(transfer: Pick<Transfer, 'status'>): boolean {
  return transfer.status === 'queued' || transfer.status === 'downloading';
}

// The list after an incoming record of one transfer, whatever order its records arrive in:
// a settled record of an attempt ignores that attempt's late progress, a running one never steps
// back, and a newer attempt always wins. The list stays ordered by id, newest first.
export function mergeTransfer(list: readonly Transfer[], incoming: Transfer): Transfer[] {
  const held = list.find((record) => record.id === incoming.id);
  if (held) {
    const heldAttempt = held.attempt ?? 0;
    if (heldAttempt > incoming.attempt) return list as Transfer[];
    if (heldAttempt === incoming.attempt) {
      if (!isBusyTransfer(held) && !(held.status === 'paused' && incoming.status === 'cancelled')) {
        return list as Transfer[];
      }
      if (
        held.status === 'downloading' &&
        (incoming.status === 'queued' ||
          (incoming.status === 'downloading' &&
            ((incoming.done < held.done && incoming.message === held.message) ||
              (incoming.message !== held.message && incoming.message === ''))))
      ) {
        return list as Transfer[];
      }
    }
  }
  return [...list.filter((record) => record.id !== incoming.id), incoming].sort((a, b) => b.id - a.id);
}
