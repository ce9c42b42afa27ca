// Closing a pop-up of the todo pane from outside it: the shared layer rule.
export { useDismiss } from '../ui';
