export { DesktopUpdatePrompt, NativeDesktopUpdatePrompt } from './DesktopUpdatePrompt';
export { DesktopUpdateSection } from './DesktopUpdateSection';
export * from './update_client';
