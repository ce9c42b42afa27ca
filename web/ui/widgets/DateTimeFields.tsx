// The app's own date and time fields (zh-CN, 24-hour) in place of the browser's date inputs, whose
// look and format follow the system locale. Values are the same texts the native inputs used:
// "YYYY-MM-DD", "HH:mm" and "YYYY-MM-DDTHH:mm" (local time), "" for none.
import { DatePicker, TimePicker } from 'antd';
import zhCNLocale from 'antd/locale/zh_CN';
import dayjs, { type Dayjs } from 'dayjs';
import 'dayjs/locale/zh-cn';
import { useState, type Ref } from 'react';
import { useLayer } from '../layers';

export const DATE_FORMAT = 'YYYY-MM-DD';
export const TIME_FORMAT = 'HH:mm';
export const DATE_TIME_FORMAT = 'YYYY-MM-DD HH:mm';
const DATE_TIME_VALUE = 'YYYY-MM-DDTHH:mm';
const zhCN = zhCNLocale.DatePicker!;

/** The library's drop-downs lie at 1050: one opened from a higher layer goes above it. */
const LIBRARY_POPUP_Z = 1050;

interface FieldProps {
  value: string;
  onChange: (value: string) => void;
  'aria-label'?: string;
  placeholder?: string;
  disabled?: boolean;
  /** Offers a clear button that sets "". */
  allowClear?: boolean;
  className?: string;
  autoFocus?: boolean;
  /** Takes the focus for a dialog that opens on this field. */
  ref?: Ref<FieldHandle>;
}

export interface FieldHandle {
  focus: () => void;
}

export interface DateFieldProps extends FieldProps {
  /** The earliest and latest day that can be chosen, "YYYY-MM-DD". */
  min?: string;
  max?: string;
}

function parse(value: string, withDate: boolean): Dayjs | null {
  if (!value) return null;
  const parsed = withDate ? dayjs(value) : dayjs(`2000-01-01T${value}`);
  return parsed.isValid() ? parsed : null;
}

/** Open state shared by the fields: an open picker is a layer, so Escape closes it before what holds it. */
function usePickerLayer() {
  const [open, setOpen] = useState(false);
  const { zIndex } = useLayer(open, { onEscape: () => setOpen(false) });
  const popupStyles = zIndex >= LIBRARY_POPUP_Z ? { popup: { root: { zIndex: zIndex + 5 } } } : undefined;
  return { open, onOpenChange: setOpen, styles: popupStyles };
}

function outOfRange(day: Dayjs, min?: string, max?: string): boolean {
  const key = day.format(DATE_FORMAT);
  return (min !== undefined && min !== '' && key < min) || (max !== undefined && max !== '' && key > max);
}

export function DateField({ value, onChange, min, max, allowClear = false, ref, ...rest }: DateFieldProps) {
  const layer = usePickerLayer();
  return (
    <DatePicker
      {...rest}
      ref={ref as never}
      {...layer}
      locale={zhCN}
      format={DATE_FORMAT}
      value={parse(value, true)}
      allowClear={allowClear}
      needConfirm={false}
      disabledDate={min || max ? (day) => outOfRange(day, min, max) : undefined}
      onChange={(day) => onChange(day ? day.format(DATE_FORMAT) : '')}
    />
  );
}

export function TimeField({ value, onChange, allowClear = false, ref, ...rest }: FieldProps) {
  const layer = usePickerLayer();
  return (
    <TimePicker
      {...rest}
      ref={ref as never}
      {...layer}
      locale={zhCN}
      format={TIME_FORMAT}
      value={parse(value, false)}
      allowClear={allowClear}
      needConfirm={false}
      showNow={false}
      onChange={(time) => onChange(time ? time.format(TIME_FORMAT) : '')}
    />
  );
}

export interface DateTimeFieldProps extends DateFieldProps {
  /** The shown format; the value's format stays "YYYY-MM-DDTHH:mm". */
  format?: string;
}

export function DateTimeField({ value, onChange, min, max, allowClear = false, format = DATE_TIME_FORMAT, ref, ...rest }: DateTimeFieldProps) {
  const layer = usePickerLayer();
  return (
    <DatePicker
      {...rest}
      ref={ref as never}
      {...layer}
      locale={zhCN}
      showTime={{ format: TIME_FORMAT }}
      format={format}
      value={parse(value, true)}
      allowClear={allowClear}
      needConfirm={false}
      showNow={false}
      disabledDate={min || max ? (day) => outOfRange(day, min, max) : undefined}
      onChange={(time) => onChange(time ? time.format(DATE_TIME_VALUE) : '')}
    />
  );
}

export interface MonthFieldProps extends FieldProps {
  /** The latest month that can be chosen, "YYYY-MM". */
  max?: string;
}

/** A month: the value is "YYYY-MM". */
export function MonthField({ value, onChange, max, allowClear = false, ref, ...rest }: MonthFieldProps) {
  const layer = usePickerLayer();
  return (
    <DatePicker
      {...rest}
      ref={ref as never}
      {...layer}
      picker="month"
      locale={zhCN}
      format="YYYY年M月"
      value={value ? parse(`${value}-01`, true) : null}
      allowClear={allowClear}
      needConfirm={false}
      disabledDate={max ? (day) => day.format('YYYY-MM') > max : undefined}
      onChange={(day) => onChange(day ? day.format('YYYY-MM') : '')}
    />
  );
}
