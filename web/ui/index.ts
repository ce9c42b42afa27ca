// The shell's exported surface for the feature folders: theme, start-up helpers and the shared
// widgets. The window roots (`WindowRoot`, `startWindow`) compose the features and are imported
// by the entry point alone, so a feature importing the shell never imports every other feature.
export * from './theme/tokens';
export * from './theme/runtime_theme';
export * from './theme/window_background';
export * from './theme/font_level';
export * from './theme/rendering_effects';
export * from './host/window_drag';
export * from './icons/offline_icons';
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
export * from '../app/routes/AppProviders';
export * from '../app/routes/app_routes';
export * from '../app/layout/sidebar_navigation';
export * from '../app/layout/shortcuts';
export * from '../app/layout/user_profile';
export * from '../events/event_action';
export * from '../app/login/login_window';
