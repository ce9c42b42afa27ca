// The font size level lives with the other per-device preferences in the data core.
export {
  FONT_LEVEL_KEY,
  FONT_LEVELS,
  type FontLevel,
  applyFontLevel,
  fontLevel,
  fontZoom as fontLevelZoom,
  setFontLevel,
} from '../../core/font_level';
