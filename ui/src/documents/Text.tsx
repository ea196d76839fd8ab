import type { Code, Nodes, Root } from 'mdast';
import { useState, type ComponentProps } from 'react';
import Markdown, { type Components } from 'react-markdown';
import rehypeSanitize, { type Options as SanitizeSchema } from 'rehype-sanitize';
import type { MapText } from './htmlFragment';
import { readParsed } from './documentTree';
import { resolveDocumentImage } from './resolveImage';
import { documentTransform } from './transform';
import './documents.css';

// The elements a document may produce: what the Markdown tree and the element rules make of it.
export const allowedElements = [
  'p', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'blockquote', 'ul', 'ol', 'li', 'strong', 'em', 'del', 'code',
  'pre', 'hr', 'br', 'img', 'table', 'thead', 'tbody', 'tr', 'th', 'td', 'input', 'sup', 'section',
];

// The second fence: the same elements, images with a source and alt text, checkboxes.
const schema: SanitizeSchema = {
  tagNames: allowedElements,
  attributes: { img: ['src', 'alt'], input: [['type', 'checkbox'], 'checked', 'disabled'] },
  protocols: { src: ['https'] },
  strip: ['script', 'style'],
  clobber: [],
  clobberPrefix: '',
  required: {},
  ancestors: {},
};

const diagramNote = '请在 GitHub 仓库中查看这张图表。';

// Diagrams cannot be drawn here: a "mermaid" block becomes a line pointing to the repository.
function replaceDiagrams() {
  return (tree: Root) => {
    const walk = (node: Nodes) => {
      if (!('children' in node)) return;
      const children = node.children as Nodes[];
      for (let at = 0; at < children.length; at++) {
        const child = children[at];
        if (child.type === 'code' && (child as Code).lang?.toLowerCase() === 'mermaid') {
          children[at] = { type: 'paragraph', children: [{ type: 'text', value: diagramNote }] };
        } else walk(child);
      }
    };
    walk(tree);
  };
}

function DocumentImage({ src, alt }: ComponentProps<'img'>) {
  const [failed, setFailed] = useState(false);
  if (!src || failed) return null;
  return <img src={String(src)} alt={alt ?? ''} loading="lazy" referrerPolicy="no-referrer" onError={() => setFailed(true)} />;
}

// One Markdown document: no raw HTML, links as their text, images only from the code host's
// allowed addresses (those in `gallery` are shown elsewhere and left out), texts through `mapText`.
export function Text({
  text,
  repo,
  path,
  mapText,
  gallery,
}: {
  text: string;
  repo: string;
  path: string;
  mapText?: MapText;
  gallery?: readonly string[];
}) {
  const components: Components = {
    h1: ({ children }) => <h3>{children}</h3>,
    h2: ({ children }) => <h3>{children}</h3>,
    table: ({ children }) => (
      <div className="table-scroll">
        <table>{children}</table>
      </div>
    ),
    input: ({ checked }) => <>{checked ? '☑ ' : '☐ '}</>,
    img: ({ src, alt }) => (src && gallery?.includes(String(src)) ? null : <DocumentImage src={src} alt={alt} />),
  };
  return (
    <div className="prose">
      <Markdown
        remarkPlugins={[readParsed, [documentTransform, { map: mapText }], replaceDiagrams]}
        rehypePlugins={[[rehypeSanitize, schema]]}
        skipHtml
        allowedElements={allowedElements}
        unwrapDisallowed
        urlTransform={(url, key, node) => (key === 'src' && node.tagName === 'img' ? resolveDocumentImage(url, repo, path) : '')}
        components={components}
      >
        {text}
      </Markdown>
    </div>
  );
}
