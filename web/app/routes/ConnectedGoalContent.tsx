// The goal page of a goal list over the state store: the goal domain's writers and the focus page.
import { useMemo } from 'react';
import { useNavigate } from 'react-router-dom';
import { useAppState } from '../state/main_state';
import { GoalContent, type GoalContentActions } from '../../plans';
import type { TasksPageModel } from '../../todos';
import type { SyncRow } from '../../core/sync_data';
import { focusPath } from './app_routes';

type Row = Record<string, unknown> & { id: string };

export function ConnectedGoalContent({ list, model }: { list: Row; model: TasksPageModel }) {
  const { actions } = useAppState();
  const navigate = useNavigate();
  const goalActions = useMemo<GoalContentActions>(
    () => ({
      saveGoal: (goal) => void actions.saveGoal(goal as SyncRow),
      createPlanGroup: (listId, name) => void actions.createPlanGroup(listId, name),
      renamePlanGroup: (group, name) => void actions.renamePlanGroup(group as SyncRow, name),
      deletePlanGroup: (group) => void actions.deletePlanGroup(group as SyncRow),
      savePlan: (plan) => void actions.savePlan(plan as SyncRow),
      deletePlan: (plan) => void actions.deletePlan(plan as SyncRow),
      setPlanCompleted: (plan, done) => void actions.setPlanCompleted(plan as SyncRow, done),
      checkInPlan: (plan, amount, session) => void actions.checkInPlan(plan as SyncRow, amount, session),
      updatePlanCompletionRecord: (record, amount, time, session) => void actions.updatePlanCompletionRecord(record as SyncRow, amount, time, session),
      deletePlanCompletionRecord: (record) => void actions.deletePlanCompletionRecord(record as SyncRow),
      saveFocusSession: (session) => actions.saveFocusSession(session as unknown as SyncRow),
      startFocus: (plan) => navigate(focusPath({ planId: plan.id })),
    }),
    [actions, navigate],
  );
  const goal = model.goal;
  return (
    <GoalContent
      key={list.id}
      list={list}
      goal={(goal?.goal ?? null) as Row | null}
      planGroups={(goal?.planGroups ?? []) as Row[]}
      plans={(goal?.plans ?? []) as Row[]}
      completionRecords={(goal?.completionRecords ?? []) as Row[]}
      focusSessions={model.focusSessions as Row[]}
      linkTargets={model.planLinkTargets as { events: Row[]; todos: Row[] }}
      actions={goalActions}
    />
  );
}
