// Placeholder until the shared formatSize lands.
export function formatBytes(count: number): string {
  if (count < 1024) return `${count} B`;
  const unit = Math.min(3, Math.floor(Math.log(count) / Math.log(1024)));
  return `${(count / 1024 ** unit).toFixed(1).replace(/\.0$/, '')} ${['B', 'KB', 'MB', 'GB'][unit]}`;
}
