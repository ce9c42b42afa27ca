// Test kit of the main window's action set: the data core's store kit with the actions over its
// store, an undo slot of its own and the todo questions the actions ask. Fresh per test.
import { type KitOptions as StoreKitOptions, startKit, storeKit as storeOnlyKit } from '../../core/app_store_kit';
import { UndoSlot } from '../../core/undo';
import { TodoDialogController } from '../../todos';
import { type ActionsOptions, createAppStateActions } from './app_actions';

export { AUTH, formData, rowById, startKit, USER } from '../../core/app_store_kit';

export interface KitOptions extends StoreKitOptions {
  actionsOptions?: ActionsOptions;
}

export function storeKit(options: KitOptions = {}) {
  const kit = storeOnlyKit(options);
  const undo = new UndoSlot();
  const todoDialogs = new TodoDialogController();
  const actions = createAppStateActions(kit.store, { offerUndo: undo.offerUndo.bind(undo), todoDialogs, ...options.actionsOptions });
  return { ...kit, undo, todoDialogs, actions };
}

/** A kit whose store has started and finished loading the store file. */
export const startedKit = (options: KitOptions = {}) => startKit(storeKit(options));
