// The windows' composition: the main window's action set, providers, frame, login and routes, the tray bridge and the window roots.
export { startWindow } from './start_window';
