import { ArrowLeftRight } from 'lucide-react';
import type { CatalogItem } from '../../shared/catalog';
import { findScenario, scenarioMatches } from '../../shared/scenarios';

// A button that opens the alternatives of the scenario the search text names.
export function AlternativeHint({ text, items, compare }: { text: string; items: readonly CatalogItem[]; compare: (title: string) => void }) {
  const scenario = findScenario(text);
  if (!scenario || scenarioMatches(scenario, items).length === 0) return null;
  return (
    <button type="button" className="button hint" onClick={() => compare(scenario.title)}>
      <ArrowLeftRight size={15} aria-hidden="true" />
      对比 {scenario.brands.join('、')} 的开源替代
    </button>
  );
}
