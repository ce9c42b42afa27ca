// Todo glyphs, the todo action icons, the abandoned mark and the chevron of
// select-like buttons. The glyphs are our own drawings on a 1,024 view box.
import type { ReactNode, SVGAttributes } from 'react';
import styles from './TodoIcons.module.css';

type Glyph = { scale: number; body: ReactNode };

const round = { strokeLinecap: 'round', strokeLinejoin: 'round', fill: 'none', stroke: 'currentColor' } as const;

// The abandon mark: a ring with a diagonal bar.
const ABANDON = (
  <path
    fillRule="evenodd"
    d="M512 112a400 400 0 1 1 0 800 400 400 0 0 1 0-800Zm0 80a320 320 0 0 0-252 517.4L709.4 260A318.6 318.6 0 0 0 512 192Zm252 122.6L314.6 764A320 320 0 0 0 764 314.6Z"
  />
);

const LOOP = (
  <path d="M512 160a352 352 0 0 1 326 219l58-32 6 214-184-110 54-30A272 272 0 0 0 240 512h-80a352 352 0 0 1 352-352Zm352 352a352 352 0 0 1-678 133l-58 32-6-214 184 110-54 30A272 272 0 0 0 784 512Z" />
);

export const TODO_GLYPHS: Record<string, Glyph> = {
  add: { scale: 0.9, body: <path d="M472 152h80a8 8 0 0 1 8 8v312h312a8 8 0 0 1 8 8v64a8 8 0 0 1-8 8H560v312a8 8 0 0 1-8 8h-80a8 8 0 0 1-8-8V552H152a8 8 0 0 1-8-8v-64a8 8 0 0 1 8-8h312V160a8 8 0 0 1 8-8Z" /> },
  calendar: {
    scale: 0.95,
    body: <path fillRule="evenodd" d="M320 96h64v64h256V96h64v64h112a64 64 0 0 1 64 64v576a64 64 0 0 1-64 64H208a64 64 0 0 1-64-64V224a64 64 0 0 1 64-64h112Zm-112 128v112h608V224Zm0 176v400h608V400ZM304 480h128v64H304Zm0 144h128v64H304Zm224-144h192v64H528Zm0 144h192v64H528Z" />,
  },
  clock: {
    scale: 0.85,
    body: <path fillRule="evenodd" d="M512 64a448 448 0 1 1 0 896 448 448 0 0 1 0-896Zm0 80a368 368 0 1 0 0 736 368 368 0 0 0 0-736Zm-40 128h80v222l152 152-56 56-176-176Z" />,
  },
  complete: {
    scale: 1,
    body: <path fillRule="evenodd" d="M224 128h576a96 96 0 0 1 96 96v576a96 96 0 0 1-96 96H224a96 96 0 0 1-96-96V224a96 96 0 0 1 96-96Zm0 80a16 16 0 0 0-16 16v576a16 16 0 0 0 16 16h576a16 16 0 0 0 16-16V224a16 16 0 0 0-16-16Zm476 140 56 56-300 300-188-188 56-56 132 132Z" />,
  },
  date: {
    scale: 0.9,
    body: <path fillRule="evenodd" d="M256 96h512a96 96 0 0 1 96 96v640a96 96 0 0 1-96 96H256a96 96 0 0 1-96-96V192a96 96 0 0 1 96-96Zm-16 240v496a16 16 0 0 0 16 16h512a16 16 0 0 0 16-16V336Zm112 128h320v72H352Zm0 160h200v72H352Z" />,
  },
  delete: {
    scale: 0.8,
    body: (
      // Drawn on a 96 grid, so the 10 wide stroke reads at the glyph's size.
      <g {...round} strokeWidth={10} transform="scale(10.6667)">
        <path d="M15 24h66M36 24v-9h24v9M22 24l5 57h42l5-57M42 39v30M54 39v30" />
      </g>
    ),
  },
  flag: { scale: 1.1, body: <path d="M224 96h72v64h520l-120 208 120 208H296v352h-72Zm72 136v272h400l-80-136 80-136Z" fillRule="evenodd" /> },
  focus: {
    scale: 1.05,
    body: <path fillRule="evenodd" d="M512 128a384 384 0 1 1 0 768 384 384 0 0 1 0-768Zm0 80a304 304 0 1 0 0 608 304 304 0 0 0 0-608Zm0 176a128 128 0 1 1 0 256 128 128 0 0 1 0-256Z" />,
  },
  fullscreen: {
    scale: 1,
    body: <path d="M128 128h288v80H208v208h-80Zm480 0h288v288h-80V208H608ZM128 608h80v208h208v80H128Zm688 0h80v288H608v-80h208Z" />,
  },
  group: {
    scale: 0.9,
    body: (
      <>
        <path fillRule="evenodd" d="M160 160h272l80 96h352a64 64 0 0 1 64 64v480a64 64 0 0 1-64 64H160a64 64 0 0 1-64-64V224a64 64 0 0 1 64-64Zm16 80v560h672V336H476l-80-96Z" />
        <g {...round} strokeWidth={64}>
          <path d="M352 532h320M352 652h320" />
        </g>
      </>
    ),
  },
  link: {
    scale: 1,
    body: (
      <g {...round} strokeWidth={80}>
        <path d="M440 584a160 160 0 0 0 226 0l132-132a160 160 0 0 0-226-226l-60 60M584 440a160 160 0 0 0-226 0L226 572a160 160 0 0 0 226 226l60-60" />
      </g>
    ),
  },
  loop: { scale: 1, body: LOOP },
  loopEnd: {
    scale: 1,
    body: (
      <>
        <clipPath id="todo-loop-end-cut">
          <path clipRule="evenodd" d="M0 0h1024v1024H0ZM790 114 114 790l120 120 676-676Z" />
        </clipPath>
        <g clipPath="url(#todo-loop-end-cut)">{LOOP}</g>
        <g {...round} strokeWidth={80}>
          <path d="M850 174 174 850" />
        </g>
      </>
    ),
  },
  reminder: {
    scale: 0.85,
    body: (
      // Drawn on a 256 grid: the outline stroked 20, the clapper 30.
      <g {...round} transform="scale(4)">
        <path strokeWidth={20} d="M128 32a64 64 0 0 1 64 64v48l24 32H40l24-32V96a64 64 0 0 1 64-64Z" />
        <path strokeWidth={30} d="M110 212a18 18 0 0 0 36 0" />
      </g>
    ),
  },
  selectAll: {
    scale: 1,
    body: <path d="M160 320l56-56 112 112 232-232 56 56-288 288Zm0 320 56-56 112 112 232-232 56 56-288 288ZM624 400h256v80H624Zm0 320h256v80H624Z" />,
  },
  subTodo: {
    scale: 0.9,
    body: <path fillRule="evenodd" d="M128 160h80v320h160v80H128Zm336 240h432v240H464Zm80 80v80h272v-80Z" />,
  },
  tag: {
    scale: 1,
    body: <path fillRule="evenodd" d="M128 128h384l384 384-384 384-384-384Zm80 80v271l304 304 271-271-304-304Zm136 56a80 80 0 1 1 0 160 80 80 0 0 1 0-160Z" />,
  },
};

export interface TodoAppIconProps extends SVGAttributes<SVGSVGElement> {
  name: string;
  size?: number | string;
}

/** A todo glyph; unknown names draw the abandon mark. Hidden from assistive technology unless named. */
export function TodoAppIcon({ name, size = '1em', className, ...rest }: TodoAppIconProps) {
  const glyph = TODO_GLYPHS[name] ?? { scale: 1, body: ABANDON };
  const named = Boolean(rest['aria-label'] || rest['aria-labelledby']);
  return (
    <svg
      viewBox="0 0 1024 1024"
      width={size}
      height={size}
      fill="currentColor"
      className={[styles.appIcon, className].filter(Boolean).join(' ')}
      data-glyph={TODO_GLYPHS[name] ? name : 'abandoned'}
      aria-hidden={named ? undefined : true}
      role={named ? 'img' : undefined}
      focusable="false"
      {...rest}
    >
      <g transform={`translate(512 512) scale(${glyph.scale}) translate(-512 -512)`}>{glyph.body}</g>
    </svg>
  );
}

export function TodoAbandonedIcon({ className }: { className?: string }) {
  return (
    <img
      src="/icons/todo-checkbox-abandoned.svg"
      alt="已放弃"
      title="已放弃"
      className={[styles.abandoned, className].filter(Boolean).join(' ')}
    />
  );
}

export function TodoActionIcon({ name, size = 18, className }: { name: 'add' | 'more'; size?: number; className?: string }) {
  const style = {
    '--todo-action-icon-size': `${size}px`,
    '--todo-action-mask': `url("/icons/todo-action-${name}.svg")`,
  } as React.CSSProperties;
  return (
    <span
      className={[styles.actionIcon, className].filter(Boolean).join(' ')}
      data-icon={name}
      style={style}
      aria-hidden="true"
    />
  );
}

export function SelectChevron({ direction = 'down' }: { direction?: 'down' | 'up' | 'left' | 'right' }) {
  return (
    <svg
      className={styles.chevron}
      data-direction={direction}
      viewBox="0 0 16 16"
      width="14"
      height="14"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.75}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      <path d="m4 6 4 4 4-4" />
    </svg>
  );
}
