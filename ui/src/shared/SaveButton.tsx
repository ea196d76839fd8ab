import { Heart } from 'lucide-react';

type Props = {
  saved: boolean;
  onClick: () => void;
  // The project's name in the label, where the button stands among other projects' buttons.
  name?: string;
  // The action as a tooltip too.
  tip?: boolean;
  // The larger heart of the details dialog.
  large?: boolean;
};

// The heart that saves a project or takes it out of the saved ones.
export function SaveButton({ saved, onClick, name, tip = false, large = false }: Props) {
  const action = saved ? '取消收藏' : '收藏';
  return (
    <button
      type="button"
      className={large ? 'icon-button heart' : 'icon-button small heart'}
      aria-label={name ? `${action} ${name}` : action}
      title={tip ? action : undefined}
      aria-pressed={saved}
      onClick={onClick}
    >
      <Heart size={large ? 18 : 15} fill={saved ? 'currentColor' : 'none'} aria-hidden="true" />
    </button>
  );
}
