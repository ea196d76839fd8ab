import { useState } from 'react';
import { AppShell } from './AppShell';
import { BootScreen } from './BootScreen';
import type { ShellSlots } from './slots';
import type { Startup } from './types';

// Booting until the start-up payload arrives, then running; it never goes back.
export function Root({ slots }: { slots?: ShellSlots }) {
  const [payload, setPayload] = useState<Startup | null>(null);
  if (!payload) return <BootScreen onReady={setPayload} />;
  return <AppShell payload={payload} slots={slots} />;
}
