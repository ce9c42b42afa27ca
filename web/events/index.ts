// The events folder's public surface: dynamic properties and their editors.
export * from './dynamic_property';
export * from './choice_color';
export * from './property_editor_model';
export { PropertyTypePicker } from './PropertyTypePicker';
export { DynamicPropertyEditor } from './DynamicPropertyEditor';
export { OptionPopup } from './OptionPopup';
export { ColorPresetPopup } from './ColorPresetPopup';
export { DynamicPropertyField } from './DynamicPropertyField';
export { ChoiceGroup } from './ChoiceGroup';
export { RatingControl } from './RatingControl';
export * from './focus_sessions';
export * from './record_popup_texts';
export { PopupLayer, POPUP_LAYER, ELEVATED_POPUP_LAYER } from './PopupLayer';
export { RecordPictures, AttachmentImageSeam } from './RecordPictures';
export { RecordDetailPopup, FocusRecordDetailPopup, PlanRecordDetailPopup } from './RecordPopups';
export { FocusRecordEditDialog, FocusRecordListDialog, EMPTY_FOCUS_LIST } from './FocusRecordDialogs';
export { LinkedFocusControl, FocusSessionPicker, ManualFocusForm } from './FocusLinking';
