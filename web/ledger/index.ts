// The ledger domain: bills, their amounts, periods and statistics.
export * from './ledger_amount';
export * from './ledger_patches';
export * from './ledger_period';
export * from './ledger_stats';
export * from './ledger_tables';
