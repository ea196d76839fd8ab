import { Download } from 'lucide-react';
import type { Transfer } from '../../shell/types';

// The project's download is queued, running or paused already: the way to it in the downloads view.
export function TransferLink({ transfer, open }: { transfer: Transfer; open: () => void }) {
  return (
    <div className="package-actions">
      <button type="button" className="primary" onClick={open}>
        <Download size={16} aria-hidden="true" />
        {transfer.status === 'paused' ? '前往继续下载' : '查看下载进度'}
      </button>
    </div>
  );
}
