// The notes domain: notes, their bodies and colours.
export * from './note_body';
export * from './note_color';
export * from './note_model';
