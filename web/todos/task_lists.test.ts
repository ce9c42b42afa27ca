import { describe, expect, test } from 'vitest';
import { taskListIconKey } from './task_lists';

describe('task list icon keys', () => {
  test.each([
    [{ type: 'TODO', icon: '  ' }, 'mdi:clipboard-check-outline'],
    [{ type: 'goal' }, 'mdi:target'],
    [{}, 'mdi:briefcase-outline'],
    [{ type: 'NORMAL', icon: ' emoji:🏃 ' }, 'emoji:🏃'],
  ])('%j uses %s', (list, key) => {
    expect(taskListIconKey(list)).toBe(key);
  });
});
