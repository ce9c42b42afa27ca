import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { installAntdJsdomStubs } from '../ui';
import { WeightAmountModal } from './HealthCards';

beforeAll(installAntdJsdomStubs);
afterEach(cleanup);

describe('记录体重', () => {
  it.each([
    ['a weight outside human range is refused with the reason', '600', '体重应在 2–500 kg 之间', null],
    ['a weight under the lower bound once rounded is refused', '1.94', '体重应在 2–500 kg 之间', null],
    ['a weight is stored to one decimal', '65.44', null, 65.4],
  ])('%s', (_, typed, message, stored) => {
    const onAdd = vi.fn();
    const onClose = vi.fn();
    render(<WeightAmountModal initial={70.2} onAdd={onAdd} onClose={onClose} />);
    const field = screen.getByLabelText('数值（kg）') as HTMLInputElement;
    expect(field.value).toBe('70.2');
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.click(screen.getByRole('button', { name: /确\s*定/ }));
    if (message) {
      expect(screen.getByText(message)).toBeTruthy();
      expect(onAdd).not.toHaveBeenCalled();
      expect(onClose).not.toHaveBeenCalled();
    } else {
      expect(onAdd).toHaveBeenCalledWith(stored);
      expect(onClose).toHaveBeenCalled();
    }
  });

  it('an empty or unreadable field cannot be confirmed', () => {
    render(<WeightAmountModal initial={null} onAdd={vi.fn()} onClose={vi.fn()} />);
    fireEvent.change(screen.getByLabelText('数值（kg）'), { target: { value: '' } });
    expect((screen.getByRole('button', { name: /确\s*定/ }) as HTMLButtonElement).disabled).toBe(true);
  });
});
