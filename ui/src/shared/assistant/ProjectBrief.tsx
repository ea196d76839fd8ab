import { featureTags } from '../catalog';
import { AiReviewPanel } from './AiReviewPanel';
import { cutText } from './cutText';
import { ModelSettingsButton } from './ModelSettingsButton';
import { noteExcerpts } from './noteExcerpts';
import { overviewLines, type OverviewItem, type OverviewLine } from './overviewLines';
import type { AssistantState } from './useAssistant';
import './brief.css';

// A catalog item, or a project of a monthly issue (with its issue number and description).
export type BriefItem = OverviewItem & { title: string; description?: string; issue?: number };

// The model's input for a project or its release notes: compact JSON in this key order.
export function briefInput(task: 'project' | 'notes', repo: string, title: string, text: string): string {
  return JSON.stringify({ task, repo, title: cutText(title, 160), text: cutText(text, 6000) });
}

function monthlyLines(item: BriefItem): OverviewLine[] {
  const lines = [
    { label: '主要用途', text: item.description ?? '' },
    { label: '主要功能', text: featureTags(item).join('、') },
  ];
  return lines.filter((line) => line.text);
}

// "项目速览" of a project from its README, or "更新摘要" of a release from its notes (the
// translated notes when they are shown): what the catalog knows offline, and the model's
// reading on request.
export function ProjectBrief({
  item,
  readme,
  release,
  assistant,
}: {
  item: BriefItem;
  readme?: string;
  release?: { tag: string; notes: string; translated: string | null };
  assistant: AssistantState;
}) {
  const task = release ? 'notes' : 'project';
  const text = release ? release.notes : (readme ?? '');
  const input = briefInput(task, item.fullName, item.title, text);
  const withModel = assistant.config.provider !== 'offline';
  const title = release ? '更新摘要' : '项目速览';

  let body;
  if (release) {
    const excerpts = noteExcerpts(release.translated ?? release.notes);
    body = (
      <>
        <p className="doc-source">{`GitHub Releases · ${release.tag} · ${release.translated !== null ? '译文' : '原文'}摘录`}</p>
        {excerpts.length > 0 ? (
          <ul className="brief-lines">
            {excerpts.map((line) => (
              <li key={line}>{line}</li>
            ))}
          </ul>
        ) : (
          <p className="hint">暂无可摘录的文字，请查看下方原文。</p>
        )}
      </>
    );
  } else {
    const lines = item.issue !== undefined ? monthlyLines(item) : overviewLines(item);
    body = (
      <>
        <p className="doc-source">{item.issue !== undefined ? `来自《HelloGitHub》第 ${item.issue} 期` : '来自 Tavelo 本地目录与使用指南'}</p>
        {lines.length > 0 && (
          <dl className="brief-facts">
            {lines.map((line) => (
              <div key={line.label}>
                <dt>{line.label}</dt>
                <dd>{line.text}</dd>
              </div>
            ))}
          </dl>
        )}
      </>
    );
  }

  let hint = '';
  if (!withModel) hint = `离线模式未调用模型。可在模型设置中启用${release ? '中文更新摘要' : ' README 解读'}。`;
  else if (!release && !text.trim()) hint = '读取到 README 后可使用模型解读，也可在项目介绍中检查加载状态。';

  return (
    <section className="project-brief" aria-label={title}>
      <div className="brief-head">
        <h4>{title}</h4>
        <ModelSettingsButton configure={assistant.configure} />
      </div>
      {withModel && text.trim() && <AiReviewPanel key={`${assistant.revision}\n${input}`} assistant={assistant} task={task} input={input} />}
      {body}
      {hint && <p className="hint">{hint}</p>}
    </section>
  );
}
