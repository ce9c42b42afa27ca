// The questions the todo actions ask: which day the next occurrence counts from, and which
// occurrences an edit of a series covers. One question of each kind is open at a time; the
// store's dialog host shows them and answers through this controller.
import { isTopLevelTodo } from '../core/model_status';
import { rememberedTodoRepeatPolicy, todoRepeatType, type Todo } from './todo_model';
import { needsRepeatDateChoice } from './todo_repeat';
import type { TodoRepeatDateChoice } from './todo_execution';
import type { TodoSeriesEditScope } from './todo_series_edit';

export interface PendingRepeatDate {
  todo: Todo;
  actionAt: number;
  answer(choice: TodoRepeatDateChoice | null): void;
}

export interface PendingSeriesEdit {
  todo: Todo;
  answer(scope: TodoSeriesEditScope | null): void;
}

export interface TodoDialogState {
  repeatDate: PendingRepeatDate | null;
  seriesEdit: PendingSeriesEdit | null;
}

export class TodoDialogController {
  private state: TodoDialogState = { repeatDate: null, seriesEdit: null };
  private readonly listeners = new Set<() => void>();

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly snapshot = (): TodoDialogState => this.state;

  private set(next: Partial<TodoDialogState>): void {
    this.state = { ...this.state, ...next };
    for (const listener of this.listeners) listener();
  }

  /** Answers at once when nothing needs asking; else asks, or gives null while a question is open. */
  readonly chooseRepeatPolicy = (todo: Todo, actionAt: number): Promise<TodoRepeatDateChoice | null> => {
    // A remembered answer stands in for the question only: where nothing is asked, a
    // remembered "today" would otherwise move an on-time todo off its planned rhythm.
    if (!needsRepeatDateChoice(todo, actionAt)) return Promise.resolve({ policy: 'original', remember: false, actionAt });
    const remembered = isTopLevelTodo(todo) && todoRepeatType(todo) !== 'NONE' ? rememberedTodoRepeatPolicy(todo) : null;
    if (remembered) return Promise.resolve({ policy: remembered, remember: false, actionAt });
    if (this.state.repeatDate) return Promise.resolve(null);
    return new Promise((resolve) => {
      const pending: PendingRepeatDate = {
        todo,
        actionAt,
        answer: (choice) => {
          if (this.state.repeatDate !== pending) return;
          this.set({ repeatDate: null });
          resolve(choice);
        },
      };
      this.set({ repeatDate: pending });
    });
  };

  readonly chooseSeriesEditScope = (todo: Todo): Promise<TodoSeriesEditScope | null> => {
    if (this.state.seriesEdit) return Promise.resolve(null);
    return new Promise((resolve) => {
      const pending: PendingSeriesEdit = {
        todo,
        answer: (scope) => {
          if (this.state.seriesEdit !== pending) return;
          this.set({ seriesEdit: null });
          resolve(scope);
        },
      };
      this.set({ seriesEdit: pending });
    });
  };

  /** Signing out or switching account closes every open question with no answer. */
  readonly closeAll = (): void => {
    this.state.repeatDate?.answer(null);
    this.state.seriesEdit?.answer(null);
  };
}
