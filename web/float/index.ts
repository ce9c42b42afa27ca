// The floating focus window: its root view, the card or the tab docked at a screen edge.
export { FocusFloatApp, FocusFloatDockTab, readFloatContext, useFocusFloatDock, type FloatContext } from './FocusFloatApp';
