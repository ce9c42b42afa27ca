// Test double of the todo writers the views call: every method a recording mock.
import { vi, type Mock } from 'vitest';
import type { TodoViewActions } from './todo_view_types';

export type FakeTodoActions = { [K in keyof TodoViewActions]: Mock & TodoViewActions[K] };

export function fakeTodoActions(): FakeTodoActions {
  return {
    toggleTodo: vi.fn(),
    quickCreateTodo: vi.fn(),
    updateTodo: vi.fn(async () => null),
    deleteTodo: vi.fn(),
    abandonTodo: vi.fn(),
    reorderTodos: vi.fn(),
    reorderTodoGroups: vi.fn(),
    setTodoViewMode: vi.fn(),
    setTodoFilterId: vi.fn(),
    openTodoModal: vi.fn(),
    startTodoFocus: vi.fn(),
  } as FakeTodoActions;
}
