// The focus rooms domain: rooms, their members and the presence loop.
export * from './room_types';
export * from './room_rpc';
export * from './room_helpers';
export * from './presence_loop';
export * from './FocusGroupSync';
