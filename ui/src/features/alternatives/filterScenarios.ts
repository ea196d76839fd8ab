import { alternativePairs } from '../../data';
import type { CatalogItem } from '../../shared/catalog';
import { findScenario, normalizeScenarioText, scenarioMatches, scenarios, type Scenario, type ScenarioOption } from '../../shared/scenarios';

export interface Available {
  option: ScenarioOption;
  item: CatalogItem;
  fit: string;
  limit: string;
}

// The options of a scenario that the catalog holds and that have their fit and limit texts.
export function availableOptions(scenario: Scenario, items: readonly CatalogItem[]): Available[] {
  return scenarioMatches(scenario, items).flatMap(({ option, item }) => {
    const pair = alternativePairs[option.repo.toLowerCase()];
    return pair ? [{ option, item, ...pair }] : [];
  });
}

// The scenarios to list for a query: the one it names, else those whose texts or available
// items contain it; only scenarios with an available option.
export function filterScenarios(items: readonly CatalogItem[], query: string): Scenario[] {
  const listed = scenarios.filter((scenario) => availableOptions(scenario, items).length > 0);
  const named = findScenario(query);
  if (named) return listed.includes(named) ? [named] : [];
  const wanted = normalizeScenarioText(query);
  return listed.filter((scenario) =>
    [
      scenario.title,
      ...scenario.brands,
      ...scenario.terms,
      ...availableOptions(scenario, items).flatMap(({ item }) => [item.title, item.fullName]),
    ].some((text) => normalizeScenarioText(text).includes(wanted)),
  );
}
