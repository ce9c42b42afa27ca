import { describe, expect, test } from 'vitest';
import { isCollectionIconKey } from '../shell/widgets/EventIcon';
import { iconDisplayValue, taskListIconKey } from './task_list_icons';

describe('task list icon keys', () => {
  test.each([
    [{ type: 'TODO', icon: '  ' }, 'mdi:clipboard-check-outline'],
    [{ type: 'goal' }, 'mdi:target'],
    [{}, 'mdi:briefcase-outline'],
    [{ type: 'NORMAL', icon: ' emoji:🏃 ' }, 'emoji:🏃'],
  ])('%j uses %s', (list, key) => {
    expect(taskListIconKey(list)).toBe(key);
  });

  test('emoji keys, collection keys and bare emoji', () => {
    expect(isCollectionIconKey('emoji:🏃')).toBe(false);
    expect(isCollectionIconKey('mdi:target')).toBe(true);
    expect(isCollectionIconKey('🎯')).toBe(false);
    expect(iconDisplayValue('🎯')).toBe('🎯');
    expect(iconDisplayValue('emoji:🏃')).toBe('🏃');
  });
});
