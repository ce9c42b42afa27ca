// The events domain: event items, their records and dynamic properties, with their editors and popups.
export * from './dynamic_property';
export * from './event_model';
export * from './choice_color';
export * from './property_editor_model';
export { PropertyTypePicker } from './PropertyTypePicker';
export { DynamicPropertyEditor } from './DynamicPropertyEditor';
export { OptionPopup } from './OptionPopup';
export { ColorPresetPopup } from './ColorPresetPopup';
export { DynamicPropertyField } from './DynamicPropertyField';
export { ChoiceGroup } from './ChoiceGroup';
export { RatingControl } from './RatingControl';
export { RecordImages, type RecordImagesProps } from './RecordImages';
export * from './focus_sessions';
export * from './record_popup_texts';
export { PopupLayer } from './PopupLayer';
export { RecordPictures } from './RecordPictures';
export { RecordDetailPopup, FocusRecordDetailPopup, PlanRecordDetailPopup } from './RecordPopups';
export { FocusRecordEditDialog, FocusRecordListDialog, EMPTY_FOCUS_LIST } from './FocusRecordDialogs';
export { LinkedFocusControl, FocusSessionPicker, ManualFocusForm } from './FocusLinking';
export { EVENT_ACTION_ICONS, eventActionPresentation, type EventActionMode, type EventActionPresentation } from './event_action';
export { EventActionGlyph } from './EventActionGlyph';
export * from './property_display';
export * from './property_charts';
export { NumberPropertyChart, RatingPropertyChart, ChoicePropertyPieChart, SwitchPropertyPieChart, DynamicImagePropertyStatsCard, type PeriodChartProps } from './PropertyCharts';
export * from './event_timeline';
export * from './event_stats';
export * from './event_reminder';
export { PaneFrame, SectionTitle, type PaneFrameProps } from './PaneFrame';
export { TimelineRecordCard, ListRecordCard, type CardAttribute, type TimelineRecordCardProps, type ListRecordCardProps } from './RecordCards';
export { EventTimelinePanel, TimelineDisplaySettingsDialog } from './EventTimelinePanel';
export { EventCalendarPanel, MonthCalendar, DayAxisTimeline } from './EventCalendarPanel';
export { EventStatsPanel } from './EventStatsPanel';
export { EventFocusPanel, SimpleBarChart } from './EventFocusPanel';
export { EventReminderDialog } from './EventReminderDialog';
export { EventDetail, type EventCardData, type EventDetailActions, type EventDetailProps } from './EventDetail';
export {
  EventDetailPane, EventDetailDrawer, type CardDetailKind, type CardDetailSelection, type CardDetailRenderer, type CardDetailPanes, type EventDetailPaneProps,
} from './EventDetailPane';
