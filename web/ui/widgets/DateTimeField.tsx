// A zh-CN date or date-time picker on the 24-hour clock, holding its value as local text
// ("YYYY-MM-DD" or "YYYY-MM-DDTHH:mm") and, when named, carrying it in a hidden form field.
import { DatePicker } from 'antd';
import dayjs, { type Dayjs } from 'dayjs';
import 'dayjs/locale/zh-cn';

dayjs.locale('zh-cn');

export const LOCAL_DATE_TIME = 'YYYY-MM-DDTHH:mm';
export const LOCAL_DATE = 'YYYY-MM-DD';

export interface DateTimeFieldProps {
  value: string;
  onChange(value: string): void;
  /** The hidden field's name, when the value travels in a form. */
  name?: string;
  withTime?: boolean;
  /** Shown format; "YYYY/MM/DD HH:mm" with time, "YYYY/MM/DD" without. */
  format?: string;
  placeholder?: string;
  ariaLabel?: string;
  allowClear?: boolean;
  className?: string;
}

export function DateTimeField({
  value, onChange, name, withTime = true, format, placeholder, ariaLabel, allowClear = false, className,
}: DateTimeFieldProps) {
  const storage = withTime ? LOCAL_DATE_TIME : LOCAL_DATE;
  const readable = withTime ? /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}$/.test(value) : /^\d{4}-\d{2}-\d{2}$/.test(value);
  // ISO-shaped local text: dayjs reads it as local time.
  const parsed = readable ? dayjs(value) : null;
  const current: Dayjs | null = parsed && parsed.isValid() ? parsed : null;
  return (
    <>
      <DatePicker
        className={className}
        value={current}
        showTime={withTime ? { format: 'HH:mm' } : false}
        format={format ?? (withTime ? 'YYYY/MM/DD HH:mm' : 'YYYY/MM/DD')}
        allowClear={allowClear}
        placeholder={placeholder}
        aria-label={ariaLabel}
        needConfirm={false}
        onChange={(next) => onChange(next ? next.format(storage) : '')}
        style={{ width: '100%' }}
      />
      {name ? <input type="hidden" name={name} value={current ? current.format(storage) : value} /> : null}
    </>
  );
}
