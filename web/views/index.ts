// The schedule views' public surface.
export * from './schedule_entries';
