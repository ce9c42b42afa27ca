// The client side of the focus-room remote procedures: one POST per call, service errors turned
// into `GroupError` with the room wording, and the 23 methods. Bodies (passwords, invite codes)
// are never logged: the API client logs only the route.
import { ApiError } from '../core/api_client';
import { roomText } from './room_helpers';
import type {
  FocusGroup, FocusGroupAttendance, FocusGroupFields, FocusGroupMember, FocusGroupMemberFocus, FocusGroupMembership,
  FocusGroupPresence, FocusGroupPublicity, FocusGroupRankEntry, FocusGroupRules,
} from './room_types';

export const ROOM_RPC_PATH = 'api/focus-groups/rpc';
export const ROOM_REQUEST_FAILED = '自习室请求失败，请稍后重试';
export const ROOM_NETWORK_FAILED = '网络连接失败，请稍后重试';
export const ROOM_ACTION_FAILED = '操作失败';

export class GroupError extends Error {
  readonly reason: string | null = null;
  constructor(message: string, readonly status: number = 0) {
    super(message);
    this.name = 'GroupError';
  }
}

export interface RoomApi {
  request(path: string, options: { method?: 'POST'; token?: string | null; body?: unknown }): Promise<unknown>;
}

const isObject = (v: unknown): v is Record<string, unknown> => Boolean(v) && typeof v === 'object' && !Array.isArray(v);

export async function rpc<T = unknown>(api: RoomApi, token: string, method: string, ...args: unknown[]): Promise<T> {
  let data: unknown;
  try {
    data = await api.request(ROOM_RPC_PATH, { method: 'POST', token, body: { method, args } });
  } catch (error) {
    if (error instanceof ApiError) throw new GroupError(roomText(error.message || ROOM_REQUEST_FAILED), error.status);
    throw new GroupError(ROOM_NETWORK_FAILED);
  }
  return (isObject(data) ? data.result : undefined) as T;
}

/** A mutation: false or {ok: false} fail; an object result is returned as it is, anything else as {}. */
export async function roomAction(api: RoomApi, token: string, method: string, ...args: unknown[]): Promise<Record<string, unknown>> {
  const result = await rpc(api, token, method, ...args);
  if (result === false) throw new GroupError(ROOM_ACTION_FAILED);
  if (isObject(result)) {
    if (result.ok === false) {
      throw new GroupError(roomText(typeof result.message === 'string' && result.message ? result.message : ROOM_ACTION_FAILED));
    }
    return result;
  }
  return {};
}

type Id = string;

export const roomMethods = {
  listJoined: (api: RoomApi, token: string) => rpc<FocusGroupMembership>(api, token, 'listJoined'),
  sync: (api: RoomApi, token: string, presence: FocusGroupPresence) => roomAction(api, token, 'sync', presence),
  join: (api: RoomApi, token: string, groupId: Id, access: { password?: string; inviteCode?: string }) =>
    roomAction(api, token, 'join', groupId, access),
  selectGroup: (api: RoomApi, token: string, groupId: Id) => rpc(api, token, 'selectGroup', groupId),
  listPublic: (api: RoomApi, token: string, filter: { category: number; query: string }) =>
    rpc<FocusGroup[]>(api, token, 'listPublic', { category: filter.category, query: filter.query.trim() }),
  findByCode: (api: RoomApi, token: string, inviteCode: string) =>
    rpc<FocusGroup | null>(api, token, 'findByCode', inviteCode.trim()),
  getGroup: (api: RoomApi, token: string, groupId: Id) => rpc<FocusGroup>(api, token, 'getGroup', groupId),
  getMembers: (api: RoomApi, token: string, groupId: Id) => rpc<FocusGroupMember[]>(api, token, 'getMembers', groupId),
  setFocusVisibility: (api: RoomApi, token: string, visible: boolean) => roomAction(api, token, 'setFocusVisibility', visible),
  leave: (api: RoomApi, token: string, groupId: Id) => roomAction(api, token, 'leave', groupId),
  dissolve: (api: RoomApi, token: string, groupId: Id) => roomAction(api, token, 'dissolve', groupId),
  getRules: (api: RoomApi, token: string, groupId: Id) => rpc<FocusGroupRules>(api, token, 'getRules', groupId),
  getPublicityUserList: (api: RoomApi, token: string, groupId: Id) =>
    rpc<FocusGroupPublicity>(api, token, 'getPublicityUserList', groupId, {}),
  requestLeave: (api: RoomApi, token: string, groupId: Id, dates: string[]) =>
    roomAction(api, token, 'requestLeave', groupId, { dates: [...dates].sort() }),
  updateRules: (api: RoomApi, token: string, groupId: Id, rules: Partial<FocusGroupRules>) =>
    roomAction(api, token, 'updateRules', groupId, rules),
  getAttendanceRange: (api: RoomApi, token: string, groupId: Id, range: { date: string; period: 'week' | 'day' }) =>
    rpc<FocusGroupAttendance>(api, token, 'getAttendanceRange', groupId, range),
  getRanks: (api: RoomApi, token: string, groupId: Id, range: { start: string; end: string }) =>
    rpc<FocusGroupRankEntry[]>(api, token, 'getRanks', groupId, range),
  getMemberFocus: (api: RoomApi, token: string, groupId: Id, memberId: Id) =>
    rpc<FocusGroupMemberFocus>(api, token, 'getMemberFocus', groupId, memberId),
  kick: (api: RoomApi, token: string, groupId: Id, memberId: Id) => roomAction(api, token, 'kick', groupId, memberId),
  setFocusImage: (api: RoomApi, token: string, type: 0 | 1) => roomAction(api, token, 'setFocusImage', type),
  checkName: (api: RoomApi, token: string, name: string, groupId: Id | null) =>
    rpc<unknown>(api, token, 'checkName', name.trim(), groupId),
  create: (api: RoomApi, token: string, fields: FocusGroupFields) => roomAction(api, token, 'create', fields),
  update: (api: RoomApi, token: string, groupId: Id, fields: FocusGroupFields) => roomAction(api, token, 'update', groupId, fields),
};

export type RoomMethod = keyof typeof roomMethods;
