import { useEffect, useRef, useState } from 'react';
import { allowedImage, builtinIcons, letterTile, requestIcon } from './icons';

export interface IconItem {
  fullName: string;
  title: string;
  icon?: unknown;
}

// How long an icon must stay in view before the core is asked for its picture.
export const iconWait = 350;

// The square picture of a project: the core's picture, a built-in one, the record's own allowed
// address, else a letter tile; without a usable picture it asks the core once it stays in view.
export function ProjectIcon({ item, webp, cached = false }: { item: IconItem; webp?: string; cached?: boolean }) {
  const key = item.fullName.toLowerCase();
  const [core, setCore] = useState<{ key: string; text: string } | null>(null);
  const [failed, setFailed] = useState<string | null>(null);
  const element = useRef<HTMLSpanElement>(null);

  const coreText = webp ?? (core?.key === key ? core.text : undefined);
  const builtin = builtinIcons.get(key);
  let source: string | null = null;
  if (coreText) source = `data:image/webp;base64,${coreText}`;
  else if (builtin) source = builtin;
  else if (allowedImage(item.icon)) source = item.icon;
  if (source === failed) source = null;
  const usable = source !== null;

  useEffect(() => {
    const target = element.current;
    if (usable || !target || typeof IntersectionObserver === 'undefined') return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    let live = true;
    const observer = new IntersectionObserver((entries) => {
      clearTimeout(timer);
      if (!entries[entries.length - 1].isIntersecting) return;
      timer = setTimeout(() => {
        observer.disconnect();
        void requestIcon(item.fullName, cached).then((text) => {
          if (live && text) setCore({ key, text });
        });
      }, cached ? 0 : iconWait);
    });
    observer.observe(target);
    return () => {
      live = false;
      clearTimeout(timer);
      observer.disconnect();
    };
  }, [usable, key, item.fullName, cached]);

  if (source) {
    return (
      <span className="project-icon" ref={element}>
        <img src={source} alt="" loading="lazy" draggable={false} onError={() => setFailed(source)} />
      </span>
    );
  }
  const tile = letterTile(item.title);
  return (
    <span className="project-icon letter" ref={element} style={{ background: tile.color }} aria-hidden="true">
      {tile.letter}
    </span>
  );
}

// The icon of a repository known only by name.
export function RepoIcon({ repo, cached = false }: { repo: string; cached?: boolean }) {
  const slash = repo.indexOf('/');
  return <ProjectIcon item={{ fullName: repo, title: slash < 0 ? repo : repo.slice(slash + 1) }} cached={cached} />;
}
