import { rawHost, userImageHost, webHost } from './hosts';

// The absolute address of a document's image, or empty when it must not be loaded. Relative
// addresses are read against the repository's files at HEAD, beside the document; the result is
// judged as the URL parser reads it (dot segments, "%2e" and the like already resolved).
export function resolveDocumentImage(address: string, repo: string, path: string): string {
  if (!address || address.includes('\\') || /[\u0000-\u001f\u007f]/.test(address) || address.startsWith('//')) {
    return '';
  }
  const base = `https://${rawHost}/${repo}/HEAD/`;
  let url: URL;
  try {
    url = address.startsWith('/') ? new URL(address.slice(1), base) : new URL(address, base + path);
  } catch {
    return '';
  }
  if (url.username || url.password || url.protocol !== 'https:' || url.port) return '';
  const host = url.hostname;
  const under = (prefix: string) => url.pathname.toLowerCase().startsWith(prefix.toLowerCase());
  if (host === rawHost && under(`/${repo}/`)) return url.href;
  if (host === webHost && under('/user-attachments/assets/')) return url.href;
  if (host === userImageHost) return url.href;
  return '';
}
