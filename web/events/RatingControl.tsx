import { Star } from 'lucide-react';
import { useState } from 'react';

export interface RatingControlProps {
  /** The form field name that carries the stars as text ("" for none). */
  name: string;
  value: unknown;
}

const clampStars = (value: unknown) => Math.min(5, Math.max(0, Math.round(Number(value) || 0)));

/** Five stars; clicking the current star again clears the rating. */
export function RatingControl({ name, value }: RatingControlProps) {
  const [stars, setStars] = useState(() => clampStars(value));
  return (
    <div role="radiogroup" aria-label="评分" style={{ display: 'flex', gap: 4 }}>
      {[1, 2, 3, 4, 5].map((n) => (
        <button
          key={n}
          type="button"
          role="radio"
          aria-checked={stars === n}
          aria-label={`${n} 星`}
          onClick={() => setStars(stars === n ? 0 : n)}
          style={{ border: 'none', background: 'none', padding: 2, cursor: 'pointer', color: n <= stars ? '#FFC107' : 'var(--color-text-disabled, #b0b5be)' }}
        >
          <Star size={22} fill={n <= stars ? 'currentColor' : 'none'} />
        </button>
      ))}
      <input type="hidden" name={name} value={stars === 0 ? '' : String(stars)} />
    </div>
  );
}
