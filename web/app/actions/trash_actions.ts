// The trash and archive actions of the state store: restore from the archive or the trash,
// delete for good, empty the trash and clean up rows deleted more than 30 days ago. Each
// changes the state at once, uploads the patch in a fixed order and keeps it in the outbox
// when the upload fails.
import type { AppStore } from '../../core/app_store';
import {
  archivedRestorePatch, deletedRestorePatch, emptyTrashPatch, expiredTrashPatch, type LifecycleItem, type LifecycleKey,
  type LifecyclePatch, LIFECYCLE_COLLECTIONS, lifecyclePatchSize, patchLifecycleData, permanentDeletePatch, queueLifecycleEntities,
} from '../../core/lifecycle';
import type { SyncData, SyncRow } from '../../core/sync_data';
import { queueAfterUploadFailure, SAVED_LOCALLY } from '../../core/upload_failure';

export const RESTORED = '项目已恢复';
export const RESTORED_LOCALLY = '已恢复到本地，稍后同步';
export const PERMANENTLY_DELETED = '项目已永久删除';
export const TRASH_EMPTIED = '最近删除已清空';
export const TRASH_CLEANED = '已自动清理超过30天的项目';

type UploadMethod = 'uploadSync' | 'uploadGoalData' | 'uploadCountdowns' | 'uploadWaterData' | 'uploadWeightData' | 'uploadSleepData';

/** The upload order of a lifecycle patch: each method with the collections it carries. */
export const LIFECYCLE_UPLOADS: readonly { method: UploadMethod; keys: readonly LifecycleKey[] }[] = [
  { method: 'uploadSync', keys: ['taskLists', 'taskItems', 'focusItems', 'todos', 'todoGroups', 'todoExecutionRecords'] },
  { method: 'uploadGoalData', keys: ['goals', 'planGroups', 'plans', 'planCompletionRecords'] },
  { method: 'uploadCountdowns', keys: ['countdowns'] },
  { method: 'uploadWaterData', keys: ['waterGoals', 'waterRecords'] },
  { method: 'uploadWeightData', keys: ['weightGoals', 'weightRecords'] },
  { method: 'uploadSleepData', keys: ['sleepGoals', 'sleepRecords', 'sleepNaps'] },
];

async function upload(store: AppStore, token: string, method: UploadMethod, patch: LifecyclePatch, keys: readonly LifecycleKey[]) {
  if (method === 'uploadCountdowns') return store.api.uploadCountdowns(token, patch.countdowns ?? []);
  const rows: Partial<SyncData> = {};
  for (const key of keys) if (patch[key]?.length) rows[LIFECYCLE_COLLECTIONS[key]] = patch[key] as SyncRow[];
  return store.api[method](token, rows);
}

/**
 * Applies the patch to the state and uploads it in `LIFECYCLE_UPLOADS` order, each method only
 * when one of its collections has rows. Resolves true when every upload succeeded.
 */
export async function commitLifecyclePatch(
  store: AppStore,
  token: string,
  patch: LifecyclePatch,
  successMessage: string,
  failurePrefix: string = SAVED_LOCALLY,
): Promise<boolean> {
  if (lifecyclePatchSize(patch) > 0) store.updateAppState((s) => ({ ...s, data: patchLifecycleData(s.data, patch) }));
  try {
    for (const { method, keys } of LIFECYCLE_UPLOADS) {
      if (keys.some((key) => (patch[key]?.length ?? 0) > 0)) await upload(store, token, method, patch, keys);
    }
    store.setMessage(successMessage);
    return true;
  } catch (error) {
    const account = store.account;
    const report = await queueAfterUploadFailure(
      () => queueLifecycleEntities((collection, id, row) => store.queueLocalMutation(collection, id, row, account), patch),
      error,
      failurePrefix,
    );
    store.setMessage(report.message);
    return false;
  }
}

export function createTrashActions(store: AppStore, options: { now?: () => number } = {}) {
  const now = options.now ?? Date.now;
  const data = () => store.state.data;

  /** Runs a patch builder for the signed-in account; an empty patch changes and says nothing. */
  async function run(build: (data: SyncData, at: number) => LifecyclePatch, message: string, failurePrefix?: string): Promise<void> {
    const token = store.token;
    if (!token) return;
    const patch = build(data(), now());
    if (lifecyclePatchSize(patch) === 0) return;
    await commitLifecyclePatch(store, token, patch, message, failurePrefix);
  }

  return {
    restoreArchivedItem: (item: LifecycleItem) => run((d, at) => archivedRestorePatch(d, item, at), RESTORED, RESTORED_LOCALLY),
    restoreDeletedItem: (item: LifecycleItem, withList = false) => run((d, at) => deletedRestorePatch(d, item, at, withList), RESTORED),
    permanentlyDeleteItem: (item: LifecycleItem) => run((d, at) => permanentDeletePatch(d, item, at), PERMANENTLY_DELETED),
    async emptyTrash(): Promise<void> {
      const token = store.token;
      if (!token) return;
      // Said also when the trash was empty already: the user asked for an empty trash and has one.
      await commitLifecyclePatch(store, token, emptyTrashPatch(data(), now()), TRASH_EMPTIED);
    },
    cleanupExpiredTrash: () => run((d, at) => expiredTrashPatch(d, at), TRASH_CLEANED),
  };
}

export type TrashActions = ReturnType<typeof createTrashActions>;
