// The document bundle on every HelloGitHub document of the shared data: parse, transform, plan
// and server render of `Text` (with the plan's mapping), against bare react-markdown with
// remark-gfm rendering the same text in the same run. Run by bench/documents.sh, which passes
// the documents' folder in TAVELO_DOCUMENTS.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { createElement } from 'react';
import { renderToString } from 'react-dom/server';
import Markdown from 'react-markdown';
import remarkGfm from 'remark-gfm';
import { it } from 'vitest';
import { galleryImages } from '../src/documents/gallery';
import { applyTranslations, translationPlan } from '../src/documents/plan';
import { Text } from '../src/documents/Text';
import { usageExcerpt } from '../src/documents/usageExcerpt';

const rounds = 5;
const repo = '521xueweihan/HelloGitHub';

it('documents', () => {
  const folder = process.env.TAVELO_DOCUMENTS!;
  const documents = readdirSync(folder)
    .filter((name) => name.endsWith('.md'))
    .sort()
    .map((name) => ({ name, text: readFileSync(join(folder, name), 'utf8') }));
  let ours = 0;
  let theirs = 0;
  let ranges = 0;
  for (let round = 0; round < rounds; round++) {
    for (const { name, text } of documents) {
      let start = performance.now();
      const plan = translationPlan(text, name, repo);
      galleryImages(text, repo, name);
      usageExcerpt(text);
      renderToString(createElement(Text, { text, repo, path: name, mapText: (value, at) => applyTranslations(value, plan.nodes[at], {}) }));
      ours += performance.now() - start;
      if (round === 0) ranges += plan.ranges.length;
      start = performance.now();
      renderToString(createElement(Markdown, { remarkPlugins: [remarkGfm] }, text));
      theirs += performance.now() - start;
    }
  }
  const lines = [
    `documents ${documents.length} x ${rounds}, ${ranges} ranges planned per pass`,
    `tavelo (plan, gallery, excerpt, render)  ${(ours / rounds).toFixed(1)} ms per pass`,
    `react-markdown + remark-gfm (render)     ${(theirs / rounds).toFixed(1)} ms per pass`,
    `ratio (tavelo / react-markdown) ${(ours / theirs).toFixed(2)}  (goal: at most 2)`,
  ];
  console.log(lines.join('\n'));
});
