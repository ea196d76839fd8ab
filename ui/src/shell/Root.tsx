import { useState } from 'react';
import { BootScreen } from './BootScreen';
import type { Startup } from './types';

// Booting until the start-up payload arrives, then running; it never goes back.
export function Root() {
  const [payload, setPayload] = useState<Startup | null>(null);
  if (!payload) return <BootScreen onReady={setPayload} />;
  return <div className="shell" data-ready="" />;
}
