import { cutText } from './cutText';

// The few readable lines of release notes that the update brief shows without a model.

const lineLimit = 150;
const lineCount = 5;

const fenceOpen = /^ *(```|~~~)/;
const fenceLine = /^ *(```|~~~) *$/;
const dropped = /^ *[#<!|]/;
const listMarker = /^\s*(?:[-*+]|\d+\.)(?:\s+|$)/;
const link = /\[([^\]]*)\]\([^)]*\)/g;
const address = /https?:\/\/\S*/g;
const inlineCode = /`([^`]+)`/g;
// One to three asterisks around text that neither starts nor ends with white space, the marks
// touching no letter, digit, "_" or "*" outside.
const emphasis = /(?<![\p{L}\p{Nd}_*])(\*{1,3})(?!\s)([^*]+?)(?<!\s)\1(?![\p{L}\p{Nd}_*])/gu;
const readable = /\p{L}|\p{Nd}\s*[*×]\s*\p{Nd}/u;

// The lines outside fenced blocks; an unclosed fence runs to the end of the text.
function unfenced(text: string): string[] {
  const kept: string[] = [];
  let fence: string | null = null;
  for (const line of text.split(/\r?\n/)) {
    if (fence !== null) {
      if (fenceLine.exec(line)?.[1] === fence) fence = null;
      continue;
    }
    const opened = fenceOpen.exec(line);
    if (opened) fence = opened[1];
    else kept.push(line);
  }
  return kept;
}

function plainLine(line: string): string {
  return line
    .replace(listMarker, '')
    .replace(link, '$1')
    .replace(address, '')
    .replace(inlineCode, '$1')
    .replace(emphasis, '$2')
    .trim();
}

// Up to five distinct lines of the notes as plain text, each at most 150 units and "…".
export function noteExcerpts(notes: string): string[] {
  const lines: string[] = [];
  for (const line of unfenced(notes)) {
    if (dropped.test(line)) continue;
    const plain = plainLine(line);
    if (!readable.test(plain) || lines.includes(plain)) continue;
    lines.push(plain);
    if (lines.length === lineCount) break;
  }
  return lines.map((line) => (line.length > lineLimit ? `${cutText(line, lineLimit)}…` : line));
}
