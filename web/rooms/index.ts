// The focus rooms' exported surface.
export * from './room_types';
export * from './room_rpc';
export * from './room_helpers';
export * from './presence_loop';
export * from './FocusGroupSync';
