import { useEffect, useState } from 'react';
import type { MonthlyDialogInputs } from '../../shell/slots';
import { IssueReader } from './IssueReader';
import { ProjectDialog } from './ProjectDialog';
import './monthly.css';

// The open monthly dialog: an issue's reader, or a project's dialog with the reader over it.
export function MonthlyDialogs({ monthly, items, actions, assistant }: MonthlyDialogInputs) {
  const { dialog, close = () => undefined } = monthly;
  const [reading, setReading] = useState(false);
  useEffect(() => setReading(false), [dialog]);
  if (!dialog) return null;
  const issue = monthly.data.issues.find((entry) => entry.number === dialog.number);
  if (!issue) return null;
  if (!dialog.project) return <IssueReader key={issue.number} issue={issue} close={close} />;
  return (
    <>
      <ProjectDialog
        key={`${issue.number}/${dialog.project.repo}`}
        issue={issue}
        project={dialog.project}
        icon={monthly.icons[dialog.project.repo.toLowerCase()]}
        items={items}
        open={(item) => {
          close();
          actions.open(item);
        }}
        platform={actions.platform}
        assistant={assistant}
        read={() => setReading(true)}
        close={close}
      />
      {reading && <IssueReader issue={issue} close={() => setReading(false)} />}
    </>
  );
}
