// The notes folder's public surface.
export * from './note_body';
export * from './note_color';
export * from './note_model';
