// The focus rooms domain: rooms, their members and the presence loop.
export * from './room_types';
export * from './room_rpc';
export * from './room_helpers';
export * from './presence_loop';
export * from './FocusGroupSync';
export * from './room_screens_model';
export * from './room_parts';
export * from './Directory';
export * from './GroupEditor';
export * from './Members';
export * from './RoomRules';
export * from './RoomStats';
export * from './GroupDetail';
export * from './FocusGroupPage';
