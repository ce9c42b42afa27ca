// The tray panel window's public surface.
export { TrayApp, runTrayAction } from './TrayApp';
export { resizeTrayPanel } from './resize_panel';
export { useTrayFocus, traySessionRow, type TrayFocus } from './useTrayFocus';
export * from './tray_model';
