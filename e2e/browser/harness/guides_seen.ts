// Suites that drive the main window but are not about its interface guides sign in a user who
// has been through them all, so no guide's mask covers what they click.
import { userStorageId } from '../../../web/core/account';
import { guideProgressKey, INTERFACE_GUIDES } from '../../../web/app/guides/interface_guides';

export function markGuidesSeen(storage: Storage | null, user: Record<string, unknown>): void {
  storage?.setItem(guideProgressKey(userStorageId(user)), JSON.stringify(Object.fromEntries(INTERFACE_GUIDES.map((g) => [g.id, 'completed']))));
}
