import { Download } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { formatSize } from '../../shared/format';
import type { Transfer } from '../../shell/types';
import { remainingText, sampleRate, type Sample } from './transferRows';

const stale = 5000;

// The speed and time left of a downloading row, measured from the records it receives; a
// sample without a new record for five seconds is dropped.
export function TransferProgress({ record }: { record: Transfer }) {
  const [sample, setSample] = useState<Sample | null>(() => sampleRate(null, record, performance.now()));
  const [, setTick] = useState(0);
  const held = useRef(sample);
  const first = useRef(true);

  useEffect(() => {
    if (first.current) first.current = false;
    else {
      held.current = sampleRate(held.current, record, performance.now());
      setSample(held.current);
    }
    const timer = setTimeout(() => {
      held.current = null;
      setSample(null);
      setTick((count) => count + 1);
    }, stale);
    return () => clearTimeout(timer);
  }, [record]);

  if (record.done === record.size) return <span className="speed">正在保存并校验…</span>;
  const left = remainingText(record.size - record.done, sample, performance.now());
  if (left && sample) {
    return (
      <span className="speed">
        <strong>
          <Download size={13} aria-hidden="true" />
          {formatSize(Math.round(sample.rate))}/s
        </strong>{' '}
        {left}
      </span>
    );
  }
  return <span className="speed">{record.done > 0 ? '测速中…' : '正在连接…'}</span>;
}
