// The working-day test used by the event goals' holiday skipping and WORKDAY goals. The
// statutory holiday table belongs to the todo model; `defaultWorkday` is the one import to
// point at its `isWorkday` once both are in the tree. Until then it is the plain
// Monday-to-Friday rule, and every engine function takes the test as a parameter.
import { isoWeekday, keyToDayNumber } from './calendar_days';

export type WorkdayTest = (dayKey: string) => boolean;

export function workdaySeam(dayKey: string): boolean {
  const n = keyToDayNumber(dayKey);
  return n !== null && isoWeekday(n) <= 5;
}

export const defaultWorkday: WorkdayTest = workdaySeam;
