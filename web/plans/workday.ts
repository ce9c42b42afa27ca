// The working-day test used by the event goals' holiday skipping and WORKDAY goals: the
// statutory holiday table of the todo model. Every engine function also takes the test as a
// parameter, so tests can pass a small fixture.
import { isWorkday } from '../todos';

export type WorkdayTest = (dayKey: string) => boolean;

export const defaultWorkday: WorkdayTest = isWorkday;
