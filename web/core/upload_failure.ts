// What the user is told after a failed upload: the change is said to be saved locally only
// when queueing it in the local store actually succeeded.
export const SAVED_LOCALLY = '已保存本地，稍后同步';
export const NOT_SAVED_LOCALLY = '更改未能保存到本地';

function messageOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  return typeof error === 'string' ? error : '';
}

export interface UploadFailureReport {
  savedLocally: boolean;
  message: string;
}

/**
 * Queues the rows of a failed upload and words the outcome. `prefix` is the action's own
 * "saved locally" text ("已保存本地，稍后同步", "排序已保存本地，稍后同步", ...).
 */
export async function queueAfterUploadFailure(
  queueRows: () => Promise<unknown>,
  cause: unknown,
  prefix: string = SAVED_LOCALLY,
): Promise<UploadFailureReport> {
  try {
    await queueRows();
  } catch (localError) {
    const reason = messageOf(localError) || messageOf(cause);
    return { savedLocally: false, message: reason ? `${NOT_SAVED_LOCALLY}：${reason}` : NOT_SAVED_LOCALLY };
  }
  const reason = messageOf(cause);
  return { savedLocally: true, message: reason ? `${prefix}：${reason}` : prefix };
}
