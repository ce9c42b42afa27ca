// The events folder's public surface: dynamic properties and their editors.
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
export { RecordImages, attachmentImageSeam, type RecordImagesProps } from './RecordImages';
