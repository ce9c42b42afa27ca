// The ledger domain: bills, their amounts, periods and statistics, and the screens of a book.
export * from './ledger_amount';
export * from './ledger_patches';
export * from './ledger_period';
export * from './ledger_stats';
export * from './ledger_tables';
export * from './ledger_screens';
export * from './ledger_store';
export * from './RecordParts';
export * from './LedgerCard';
export * from './LedgerDetailPane';
export * from './LedgerRecordEditor';
export * from './LedgerCategoryManager';
export * from './LedgerSettings';
export * from './useLedgerSection';
