// The records page with what it needs from the domains above the notes: the plan engine's
// progress for the plan lines of a review's data.
import { RecordsPage, type PlanProgressOf } from '../../notes';
import { planProgress } from '../../plans';

const progressOf: PlanProgressOf = (plan, goal) => planProgress(plan, goal);

export function RecordsPageRoute() {
  return <RecordsPage planProgress={progressOf} />;
}
