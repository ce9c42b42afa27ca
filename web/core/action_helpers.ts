// Pure helpers of the state store actions: property values of a record form, options added
// while recording, and a plan's completion counts.
import { eventProperties } from './model_properties';
import { isDeletedEntityStatus } from './model_status';
import { parseJson } from './model_ids';
import type { SyncRow } from './sync_data';
import { dateKey } from './time';

type Row = Record<string, unknown>;

/** What the actions read of a form: `FormData` fits, and so does a small test stand-in. */
export interface FormFields {
  get(name: string): unknown;
  getAll(name: string): unknown[];
}

export function formText(form: FormFields, name: string): string {
  const value = form.get(name);
  return value === null || value === undefined ? '' : String(value);
}

/** The `property_values` map of a record form: one entry per property of the event that has a value. */
export function collectPropertyValues(event: Row, form: FormFields): Record<string, string> {
  const values: Record<string, string> = {};
  for (const property of eventProperties(event)) {
    const field = `prop_${String(property.id)}`;
    const type = String(property.type ?? '').toUpperCase();
    const custom = formText(form, `${field}_custom`).trim();
    if (type === 'MULTIPLE_CHOICE' || type === 'MULTIPLE') {
      const list = form.getAll(field).map((v) => String(v)).filter((v) => v !== '');
      if (custom) list.push(custom);
      if (list.length > 0) values[String(property.id)] = list.join(',');
    } else if (type === 'SWITCH') {
      values[String(property.id)] = formText(form, field) === 'on' ? 'true' : 'false';
    } else if (type === 'IMAGE') {
      const text = formText(form, field);
      if (text) values[String(property.id)] = text;
    } else {
      const text = (formText(form, field) || custom).trim();
      if (text) values[String(property.id)] = text;
    }
  }
  return values;
}

interface AddedOption {
  id?: unknown;
  label?: unknown;
  name?: unknown;
  value?: unknown;
  color?: unknown;
}

const present = (v: unknown) => v !== undefined && v !== null && String(v) !== '';

function existingOptions(property: Row): Row[] {
  const data = parseJson<unknown>(typeof property.optionsData === 'string' ? property.optionsData : '', null);
  const source = Array.isArray(data) && data.length > 0 ? data : Array.isArray(property.options) ? property.options : [];
  return (source as unknown[]).map((option, index) =>
    typeof option === 'string' ? { id: `${String(property.id)}_${index}`, name: option } : { ...(option as Row) },
  );
}

/** The property with the options it does not know yet appended, or the property itself. */
export function appendPropertyOptions(property: Row, options: readonly AddedOption[]): Row {
  const existing = existingOptions(property);
  const known = new Set<string>();
  for (const option of existing) for (const key of ['id', 'name', 'label', 'value']) if (present(option[key])) known.add(String(option[key]));
  const added: Row[] = [];
  for (const option of options) {
    if (!present(option.id) || !(present(option.label) || present(option.name))) continue;
    if ([option.id, option.label, option.name].some((v) => present(v) && known.has(String(v)))) continue;
    const name = present(option.name) ? option.name : option.label;
    const label = present(option.label) ? option.label : option.name;
    added.push({ id: option.id, name, label, value: option.id ?? option.value ?? option.label, color: option.color });
    for (const v of [option.id, option.label, option.name]) if (present(v)) known.add(String(v));
  }
  if (added.length === 0) return property;
  const merged = [...existing, ...added];
  return {
    ...property,
    options: merged,
    optionsData: JSON.stringify(merged.map((o) => ({ id: o.id, name: o.name, color: o.color }))),
  };
}

/** The event with the options added while recording, or `null` when the form added none. */
export function eventWithAddedOptions(event: Row, form: FormFields, now: number = Date.now()): Row | null {
  const entries = new Map<string, AddedOption[]>();
  for (const value of form.getAll('added_property_options')) {
    const parsed = parseJson<unknown>(String(value ?? '').trim(), null) as { propertyId?: unknown; options?: unknown } | null;
    if (!parsed || typeof parsed !== 'object') continue;
    const propertyId = String(parsed.propertyId ?? '').trim();
    const options = Array.isArray(parsed.options) ? (parsed.options as AddedOption[]) : [];
    const usable = options.some((o) => o && present(o.id) && (present(o.label) || present(o.name)));
    if (!propertyId || !usable || entries.has(propertyId)) continue;
    entries.set(propertyId, options.filter((o) => o && typeof o === 'object'));
  }
  if (entries.size === 0) return null;
  const raw = parseJson<unknown>(typeof event.dynamic_properties === 'string' ? event.dynamic_properties : '', []);
  const properties = Array.isArray(raw) ? (raw as Row[]) : [];
  const next = properties.map((p) => {
    const added = entries.get(String(p.id));
    return added ? appendPropertyOptions(p, added) : p;
  });
  return { ...event, dynamic_properties: JSON.stringify(next), updated_at: now };
}

/** The plan's counts from its live records: today's by day key, and all of them. */
export function withPlanCompletionCounts(plan: SyncRow, records: readonly SyncRow[], now: number = Date.now()): SyncRow {
  const today = dateKey(now);
  let todayCount = 0;
  let total = 0;
  for (const record of records) {
    if (String(record.plan_id) !== String(plan.id) || isDeletedEntityStatus(record.status)) continue;
    const amount = Number(record.completed_amount) || 0;
    total += amount;
    if (record.date === today) todayCount += amount;
  }
  return { ...plan, today_completed_count: todayCount, total_completed_count: total, updated_at: now };
}

/** Decimal amounts: always for an event-property plan, for a quantified plan when its extra info allows them. */
export function allowsDecimalCompletion(plan: Row): boolean {
  const kind = String(plan.record_type ?? 'CHECK_IN').toUpperCase();
  if (kind === 'LINKED_EVENT_PROP') return true;
  if (kind !== 'QUANTIFIED') return false;
  const extra = parseJson<unknown>(typeof plan.extra_info === 'string' ? plan.extra_info : '', {});
  return Boolean(extra && typeof extra === 'object' && (extra as Row).allowDecimalCompletion === true);
}
