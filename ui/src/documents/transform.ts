import type { Html, Nodes, Paragraph, PhrasingContent, Root } from 'mdast';
import { htmlFragment, verbatimStep, type FragmentItem, type MapText } from './htmlFragment';

// The document's own pass over the Markdown tree: raw HTML becomes images, line breaks and text,
// and every text outside verbatim HTML may be mapped (to collect segments or to translate).
export interface TransformOptions {
  map?: MapText;
}

const blockParents = new Set(['root', 'blockquote', 'listItem', 'footnoteDefinition']);

function asNode(item: FragmentItem): PhrasingContent {
  if (item.type === 'image') return { type: 'image', url: item.url, alt: item.alt, title: null };
  if (item.type === 'break') return { type: 'break' };
  return { type: 'text', value: item.value };
}

export function transformTree(tree: Root, map?: MapText): Root {
  let depth = 0;
  const walk = (parent: Nodes) => {
    if (!('children' in parent)) return;
    const children: Nodes[] = [];
    for (const child of parent.children as Nodes[]) {
      if (child.type === 'html') {
        const node = child as Html;
        const start = node.position?.start.offset;
        const end = node.position?.end.offset;
        const whole = start !== undefined && end !== undefined && end - start === node.value.length;
        const items = htmlFragment(node.value, start ?? 0, depth === 0 && whole ? map : undefined, depth);
        depth = Math.max(0, depth + verbatimStep(node.value));
        const nodes = items.map(asNode);
        if (blockParents.has(parent.type)) {
          if (nodes.some((item) => item.type !== 'break')) {
            children.push({ type: 'paragraph', children: nodes } satisfies Paragraph);
          }
        } else children.push(...nodes);
        continue;
      }
      if (child.type === 'text' && depth === 0 && map) {
        const start = child.position?.start.offset;
        const end = child.position?.end.offset;
        if (start !== undefined && end !== undefined) child.value = map(child.value, start, end);
      }
      walk(child);
      children.push(child);
    }
    (parent as { children: Nodes[] }).children = children;
  };
  walk(tree);
  return tree;
}

// The pass as a remark plugin.
export function documentTransform(options: TransformOptions = {}) {
  return (tree: Root) => {
    transformTree(tree, options.map);
  };
}
