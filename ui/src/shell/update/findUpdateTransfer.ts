import type { Transfer } from '../types';
import type { UpdateRelease } from './types';

export const updateRepo = '@tavelo';
const packages = ['-macos-arm64.dmg', '-macos-x64.dmg'];

// The transfer of the checked release's package: a complete one with its exact bytes under the
// file's name or the free name " (n)" the core chose, else an unfinished one under the exact name.
export function findUpdateTransfer(transfers: readonly Transfer[], release: UpdateRelease | undefined): Transfer | undefined {
  if (!release || !packages.some((ending) => release.file.endsWith(ending))) return undefined;
  const stem = release.file.slice(0, -'.dmg'.length);
  const renamed = (name: string) => {
    if (!name.startsWith(`${stem} (`) || !name.endsWith(').dmg')) return false;
    return /^[1-9]\d{0,2}$/.test(name.slice(stem.length + 2, -').dmg'.length));
  };
  return transfers.find((transfer) => {
    if (transfer.repo !== updateRepo || transfer.size !== release.size) return false;
    if (transfer.status !== 'complete') return transfer.name === release.file;
    return (
      transfer.done === release.size &&
      transfer.digest === release.sha256 &&
      (transfer.name === release.file || renamed(transfer.name))
    );
  });
}
