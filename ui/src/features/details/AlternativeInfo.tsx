import { ChevronRight } from 'lucide-react';
import { alternativePairs } from '../../data';
import { scenarioOption, scenarios } from '../../shared/scenarios';

// What the alternatives table says of a catalog item: the first scenario it is an option of,
// its language, learning effort, what it is good for and what to check when moving over.
// An option without these texts shows nothing.
export function AlternativeInfo({ item }: { item: { fullName: string; license?: string | null } }) {
  for (const scenario of scenarios) {
    const option = scenarioOption(scenario, item);
    if (!option) continue;
    const pair = alternativePairs[option.repo.toLowerCase()];
    if (!pair) return null;
    return (
      <details className="alternative-info">
        <summary>
          <ChevronRight className="disclosure" size={14} aria-hidden="true" />
          替代参考 · {scenario.brands.join(' / ')}
        </summary>
        <p className="hint">
          {option.language} · 上手难度 · {option.effort}
        </p>
        <dl className="specs">
          <dt>适合</dt>
          <dd>{pair.fit}</dd>
          <dt>迁移提醒</dt>
          <dd>{pair.limit}</dd>
        </dl>
      </details>
    );
  }
  return null;
}
