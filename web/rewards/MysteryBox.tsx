// Our fruit box drawing with a gentle bob and a sparkle; still under reduced motion.
import styles from './MysteryBox.module.css';

export function MysteryBox({ size = 72 }: { size?: number }) {
  return (
    <svg className={styles.box} width={size} height={size} viewBox="0 0 96 96" aria-hidden="true">
      <defs>
        <linearGradient id="mystery-box-body" x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stopColor="#8a66f0" />
          <stop offset="1" stopColor="#4b32a6" />
        </linearGradient>
      </defs>
      <ellipse cx="48" cy="88" rx="28" ry="4" fill="#000" opacity="0.12" className={styles.shadow} />
      <g className={styles.body}>
        <rect x="16" y="40" width="64" height="44" rx="9" fill="url(#mystery-box-body)" />
        <rect x="43" y="40" width="10" height="44" fill="#ffd369" />
        <g className={styles.lid}>
          <rect x="12" y="28" width="72" height="16" rx="6" fill="#a98bf5" />
          <rect x="43" y="28" width="10" height="16" fill="#ffe08a" />
          <path d="M48 28 C40 14 28 16 32 24 C35 29 44 28 48 28 C52 28 61 29 64 24 C68 16 56 14 48 28 Z" fill="#ffd369" />
        </g>
        <text x="48" y="70" textAnchor="middle" fontSize="18" fontWeight="700" fill="#fff">?</text>
      </g>
      <path className={styles.spark} d="M78 14 l3 7 7 3 -7 3 -3 7 -3 -7 -7 -3 7 -3 z" fill="#ffd369" />
    </svg>
  );
}
