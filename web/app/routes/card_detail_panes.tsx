// The panes of card kinds other than events on a normal list, from the screens that draw those
// cards: each renders the detail of the card with the selected id, or nothing when there is none.
import type { CardDetailPanes } from '../../events';

export const cardDetailPanes: CardDetailPanes = {};
