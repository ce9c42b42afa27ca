// The notes domain: notes, their bodies and colours.
export * from './note_body';
export * from './note_color';
export * from './note_model';
export * from './journal_review';
export * from './review_snapshot';
export * from './rich_editor_model';
export * from './RichEditor';
export * from './NoteEditor';
export * from './NoteCards';
export * from './note_items';
export * from './useNoteMenus';
export * from './useNoteSection';
export * from './notes_store';
export * from './VirtualRows';
