import { useEffect, useState, type ComponentType } from 'react';
import { BootScreen } from './BootScreen';
import type { ShellSlots } from './slots';
import type { Startup } from './types';

type Shell = ComponentType<{ payload: Startup; slots?: ShellSlots }>;

// Runs `task` once the page has drawn its current state.
function afterDrawing(task: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => (timer = setTimeout(task)));
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}

// Booting until the start-up payload has arrived and the shell's module (with the first view's,
// `first`) has loaded, then running; it never goes back. The modules load after the boot
// screen's first drawing, while the core prepares its answer; `later` runs once the shell has
// drawn.
export function Root({
  slots,
  first,
  later,
}: {
  slots?: ShellSlots;
  first?: () => Promise<unknown>;
  later?: () => void;
}) {
  const [payload, setPayload] = useState<Startup | null>(null);
  const [shell, setShell] = useState<{ Shell: Shell } | null>(null);
  const running = !!payload && !!shell;

  useEffect(() => {
    let shown = true;
    const stop = afterDrawing(() => {
      void Promise.all([import('./AppShell'), first?.()]).then(([module]) => {
        if (shown) setShell({ Shell: module.AppShell });
      });
    });
    return () => {
      shown = false;
      stop();
    };
  }, [first]);

  useEffect(() => {
    if (running && later) return afterDrawing(later);
  }, [running, later]);

  if (!running) return <BootScreen onReady={setPayload} />;
  return <shell.Shell payload={payload} slots={slots} />;
}
