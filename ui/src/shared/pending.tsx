// Stand-ins for the shell's catalog item, icon and ranked search until they land.
export interface Item {
  fullName: string;
  title: string;
  summary?: string;
  version?: string | null;
  projectIssue?: number;
}

export function ProjectIcon({ item }: { item: { title: string } }) {
  return (
    <span className="project-icon" aria-hidden="true">
      {[...item.title][0] ?? ''}
    </span>
  );
}

export function rankItems<T extends Item>(items: readonly T[], text: string): T[] {
  const key = text.trim().toLowerCase();
  return items.filter((item) => item.title.toLowerCase().includes(key) || item.fullName.toLowerCase().includes(key));
}

export function TileGrid({ items, actions }: { items: readonly Item[]; actions: { open: (item: Item) => void } }) {
  return (
    <ul className="tile-grid">
      {items.map((item) => (
        <li key={item.fullName}>
          <button type="button" onClick={() => actions.open(item)}>
            {item.title}
          </button>
        </li>
      ))}
    </ul>
  );
}

export function curatedTitle(repo: string): string | undefined {
  void repo;
  return undefined;
}
