// The rewards domain: effort points and skins, fruit boxes, crafting and fruit sync.
export * from './effort';
export * from './effort_actions';
export * from './fruits';
export * from './fruit_store';
export * from './fruit_sync';
export * from './fruit_hooks';
export * from './craft_catalog';
export * from './craft_panel_model';
export * from './FruitPicture';
export * from './SkinDialog';
export * from './JarPreviewSeam';
export * from './CraftPanel';
