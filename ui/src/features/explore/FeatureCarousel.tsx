import { useState } from 'react';
import { ArrowRight, ChevronLeft, ChevronRight } from 'lucide-react';
import { carouselEntries } from '../../data/shelves';
import type { CatalogItem } from '../../shared/catalog';

// Three editor's picks with large pictures; it moves only when asked.
export function FeatureCarousel({
  index,
  open,
}: {
  index: ReadonlyMap<string, CatalogItem>;
  open: (item: CatalogItem) => void;
}) {
  const [counter, setCounter] = useState(0);
  const shown = carouselEntries.flatMap((entry) => {
    const item = index.get(entry.repo);
    return item ? [{ ...entry, item }] : [];
  });
  if (!shown.length) return null;
  const count = shown.length;
  const current = shown[((counter % count) + count) % count];
  return (
    <section className="carousel" aria-label="编辑推荐" aria-roledescription="轮播图">
      <div className="carousel-art" style={{ backgroundImage: `url("${current.picture}")` }} />
      <div className="carousel-copy" aria-live="polite">
        <h1>{current.item.title}</h1>
        <p>{current.text}</p>
        <button type="button" className="primary" onClick={() => open(current.item)}>
          查看详情 <ArrowRight size={15} aria-hidden="true" />
        </button>
      </div>
      {count > 1 && (
        <div className="carousel-steps">
          <button type="button" className="icon-button" aria-label="上一项推荐" onClick={() => setCounter(counter - 1)}>
            <ChevronLeft size={18} aria-hidden="true" />
          </button>
          {shown.map((entry, at) => (
            <button
              key={entry.repo}
              type="button"
              className="dot"
              aria-label={`展示 ${entry.item.title}`}
              aria-current={entry === current ? 'true' : undefined}
              onClick={() => setCounter(at)}
            />
          ))}
          <button type="button" className="icon-button" aria-label="下一项推荐" onClick={() => setCounter(counter + 1)}>
            <ChevronRight size={18} aria-hidden="true" />
          </button>
        </div>
      )}
    </section>
  );
}
