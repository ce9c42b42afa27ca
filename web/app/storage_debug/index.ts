export { StorageDebugPage, StorageDebugWindow } from './StorageDebugPage';
export { JsonNode } from './JsonNode';
export * from './storage_debug';
