import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { installAntdJsdomStubs } from '../ui';
import { ColorPresetPopup } from './ColorPresetPopup';
import { DynamicPropertyEditor } from './DynamicPropertyEditor';
import { DynamicPropertyField } from './DynamicPropertyField';
import { PropertyTypePicker } from './PropertyTypePicker';

beforeAll(installAntdJsdomStubs);
afterEach(cleanup);

function formValues(form: HTMLFormElement) {
  const out: Record<string, string[]> = {};
  for (const [key, value] of new FormData(form).entries()) (out[key] ??= []).push(String(value));
  return out;
}

function renderInForm(node: React.ReactNode) {
  const { container } = render(<form>{node}</form>);
  return container.querySelector('form') as HTMLFormElement;
}

const choiceProperty = (type: string) => ({
  id: 'meal', name: '餐', type,
  optionsData: JSON.stringify([{ id: 'o1', name: '早餐' }, { id: 'o2', name: '午餐', color: '#2962FF' }]),
});

describe('record fields', () => {
  it('keeps a stored value no option knows as its own selected chip through a save', () => {
    const form = renderInForm(<DynamicPropertyField property={choiceProperty('MULTIPLE')} value="午餐,宵夜" />);
    expect(formValues(form)).toEqual({ prop_meal: ['o2'], prop_meal_custom: ['宵夜'] });
    fireEvent.click(screen.getByText('早餐'));
    expect(formValues(form).prop_meal).toEqual(['o1', 'o2']);
    fireEvent.click(screen.getByText('宵夜'));
    expect(formValues(form).prop_meal_custom).toEqual(['']);
  });

  it('replaces a single choice with an option added while recording and hands it to the writer', async () => {
    const user = userEvent.setup();
    const form = renderInForm(<DynamicPropertyField property={choiceProperty('SINGLE_CHOICE')} value="旧值" />);
    await user.click(screen.getByText('+ 新增'));
    const dialog = await screen.findByRole('dialog');
    await user.type(within(dialog).getByLabelText('名称'), ' 加餐 {Enter}');
    const values = formValues(form);
    expect(values.prop_meal).toHaveLength(1);
    expect(values.prop_meal[0]).toMatch(/^meal_option_\d+$/);
    expect(values.prop_meal_custom).toEqual(['']);
    const added = JSON.parse(values.added_property_options[0]);
    expect(added).toEqual({ propertyId: 'meal', options: [{ id: values.prop_meal[0], label: '加餐', name: '加餐', value: values.prop_meal[0], color: '#FFD600' }] });
  });

  it('writes a rating as text, the empty text for no stars', () => {
    const form = renderInForm(<DynamicPropertyField property={{ id: 'r', name: '心情', type: 'RATING', defaultValue: '9' }} />);
    expect(formValues(form).prop_r).toEqual(['5']);
    fireEvent.click(screen.getByRole('radio', { name: '5 星' }));
    expect(formValues(form).prop_r).toEqual(['']);
    fireEvent.click(screen.getByRole('radio', { name: '3 星' }));
    expect(formValues(form).prop_r).toEqual(['3']);
  });

  it('shows the required mark and unit, ticks a switch stored as "1" and keeps images', () => {
    const form = renderInForm(
      <>
        <DynamicPropertyField property={{ id: 's', name: '打折', type: 'SWITCH', isRequired: true }} value="1" />
        <DynamicPropertyField property={{ id: 'i', name: '照片', type: 'IMAGE' }} value="a.png,b.png" recordId="rec1" />
        <DynamicPropertyField property={{ id: 'n', name: '金额', type: 'NUMBER', unit: '元', defaultValue: '12' }} />
      </>,
    );
    expect(screen.getByText('*')).toBeTruthy();
    expect(screen.getByText('元')).toBeTruthy();
    expect(formValues(form)).toEqual({ prop_s: ['on'], prop_i: ['a.png,b.png'], prop_n: ['12'] });
  });
});

describe('property editor screens', () => {
  it('lists the seven types and reports the one chosen', () => {
    const onSelect = vi.fn();
    render(<PropertyTypePicker onClose={() => {}} onSelect={onSelect} />);
    expect(screen.getAllByRole('listitem')).toHaveLength(7);
    fireEvent.click(screen.getByText('评分'));
    expect(onSelect).toHaveBeenCalledWith('RATING');
  });

  it('confirms a new choice property only once a labelled option exists', async () => {
    const user = userEvent.setup();
    const onConfirm = vi.fn();
    render(
      <DynamicPropertyEditor
        property={{ id: 'prop_7', name: '', type: 'SINGLE_CHOICE' }}
        availableProperties={[{ id: 'other', name: '地点', level: 1 }]}
        isNew
        onBack={() => {}}
        onClose={() => {}}
        onConfirm={onConfirm}
        now={() => 99}
      />,
    );
    expect(screen.getByRole('heading').textContent).toBe('添加属性 · 单选');
    const confirm = screen.getByRole('button', { name: '确 定' });
    await user.type(screen.getByPlaceholderText('输入名称'), ' 餐次 ');
    expect((confirm as HTMLButtonElement).disabled).toBe(true);
    await user.click(screen.getByRole('button', { name: '添加选项' }));
    await user.type(within(await screen.findByRole('dialog')).getByLabelText('名称'), '早餐{Enter}');
    await user.click(screen.getByRole('switch', { name: '条件显示' }));
    expect(screen.getByPlaceholderText('输入匹配值')).toBeTruthy();
    expect((confirm as HTMLButtonElement).disabled).toBe(false);
    await user.click(confirm);
    expect(onConfirm.mock.calls[0][0]).toMatchObject({
      id: 'prop_7', name: '餐次', type: 'SINGLE_CHOICE', level: 0, displayCondition: '',
      options: [{ id: 'prop_7_option_99', label: '早餐', name: '早餐', value: 'prop_7_option_99', color: '#FF6D00' }],
    });
  });
});

describe('switch properties', () => {
  it('store a touched default as "false", offer no condition and close on back when existing', async () => {
    const user = userEvent.setup();
    const onConfirm = vi.fn();
    const onBack = vi.fn();
    const onClose = vi.fn();
    render(
      <DynamicPropertyEditor
        property={{ id: 's', name: '打折', type: 'switch', defaultValue: '' }}
        availableProperties={[{ id: 'other', name: '地点' }]}
        isNew={false}
        onBack={onBack}
        onClose={onClose}
        onConfirm={onConfirm}
      />,
    );
    expect(screen.queryByRole('switch', { name: '条件显示' })).toBeNull();
    const toggle = screen.getByRole('switch', { name: '默认开启' });
    await user.click(toggle);
    await user.click(toggle);
    await user.click(screen.getByRole('button', { name: '确 定' }));
    expect(onConfirm.mock.calls[0][0]).toMatchObject({ type: 'SWITCH', defaultValue: 'false' });
    await user.click(screen.getByRole('button', { name: '返回' }));
    expect([onBack.mock.calls.length, onClose.mock.calls.length]).toEqual([0, 1]);
  });
});

describe('theme colour popup', () => {
  it('shows a colour that is no preset as the first dot, selected, and returns it as spelled', async () => {
    const onConfirm = vi.fn();
    render(<ColorPresetPopup color="#AbCdEf" onConfirm={onConfirm} onClose={() => {}} />);
    const dots = await screen.findAllByRole('radio');
    expect(dots).toHaveLength(50);
    expect([dots[0].getAttribute('aria-label'), dots[0].getAttribute('aria-checked'), dots[0].textContent]).toEqual(['#AbCdEf', 'true', '✓']);
    fireEvent.click(screen.getByRole('button', { name: /确/ }));
    expect(onConfirm).toHaveBeenCalledWith('#AbCdEf');
  });

  it('selects the matching preset ignoring case', async () => {
    const onConfirm = vi.fn();
    render(<ColorPresetPopup color="#ff6d00" onConfirm={onConfirm} onClose={() => {}} />);
    const dots = await screen.findAllByRole('radio');
    expect(dots).toHaveLength(49);
    expect(dots[0].getAttribute('aria-checked')).toBe('true');
    fireEvent.click(dots[3]);
    fireEvent.click(screen.getByRole('button', { name: /确/ }));
    expect(onConfirm).toHaveBeenCalledWith('#2962FF');
  });
});
