// The empty frame of each window kind, shown until the view built for it lands.
// Each carries the window kind so start-up and the desktop tests can tell them apart.
import styles from './Frames.module.css';

/** A page of the signed-in window whose view has not landed yet: its title and an honest line. */
export function PendingPage({ title }: { title: string }) {
  return (
    <section className={styles.pending} data-pending-page={title} aria-label={title}>
      <h1>{title}</h1>
      <p>这个页面尚未开放</p>
    </section>
  );
}
