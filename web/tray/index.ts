// The tray panel window: its view, and the read models the main window publishes for it and the floating window.
export { TrayApp, runTrayAction } from './TrayApp';
export { resizeTrayPanel } from './resize_panel';
export { useTrayFocus, traySessionRow, type TrayFocus } from './useTrayFocus';
export * from './tray_model';
export * from './tray_read_models';
export * from './tray_todo';

