// The shell's exported surface for the feature folders: theme, start-up helpers and the shared
// widgets. The window roots (`WindowRoot`, `startWindow`) compose the features and are imported
// by the entry point alone, so a feature importing the shell never imports every other feature.
export * from './theme/tokens';
export * from './theme/runtime_theme';
export * from './theme/window_background';
export * from './startup/font_level';
export * from './startup/rendering_effects';
export * from './startup/window_drag';
export * from './startup/offline_icons';
export * from './widgets/PageHeader';
export * from './widgets/SegmentedControl';
export * from './widgets/SliderTabSwitch';
export * from './widgets/TodoCheckbox';
export * from './widgets/TodoIcons';
export * from './widgets/DetailPaneHeader';
export * from './widgets/guide_menu';
export * from './widgets/Sheet';
export * from './widgets/CardContextMenu';
export * from './widgets/EventIcon';
export * from './widgets/GlobalFeedback';
export * from './attachments/AttachmentImage';
export * from './attachments/ImagePreview';
export * from './routes/AppProviders';
export * from './routes/app_routes';
export * from './layout/sidebar_navigation';
export * from './layout/shortcuts';
export * from './layout/user_profile';
export * from './event_action';
export * from './login/login_window';
