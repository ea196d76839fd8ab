import { scenarios, type Scenario, type ScenarioOption } from '../data/scenarios';

export type { Scenario, ScenarioOption } from '../data/scenarios';

// A catalog item as the scenario rules read it.
interface Candidate {
  fullName: string;
  license?: string | null;
}

export function normalizeScenarioText(text: string): string {
  return text.normalize('NFKC').toLowerCase().replace(/\s+/gu, '');
}

const leading = /^(?:开源)?(?:替代|代替)/;
const trailing = /(?:的)?(?:开源)?替代(?:品|软件|方案)?$/;

// The scenario a text names exactly by a brand, a term or its title, or null.
export function findScenario(text: string): Scenario | null {
  const wanted = normalizeScenarioText(text).replace(leading, '').replace(trailing, '');
  if (!wanted) return null;
  return (
    scenarios.find((scenario) =>
      [...scenario.brands, ...scenario.terms, scenario.title].some((name) => normalizeScenarioText(name) === wanted),
    ) ?? null
  );
}

// The option of a scenario that this catalog item is: same repository in any letter case, same licence.
export function scenarioOption(scenario: Scenario, item: Candidate): ScenarioOption | null {
  const name = item.fullName.toLowerCase();
  return scenario.options.find((option) => option.repo.toLowerCase() === name && option.license === item.license) ?? null;
}

// The options of a scenario that the catalog holds, each with its item, in option order.
export function scenarioMatches<T extends Candidate>(
  scenario: Scenario,
  items: readonly T[],
): { option: ScenarioOption; item: T }[] {
  const found: { option: ScenarioOption; item: T }[] = [];
  for (const option of scenario.options) {
    const item = items.find((candidate) => scenarioOption(scenario, candidate) === option);
    if (item) found.push({ option, item });
  }
  return found;
}

export { scenarios };
