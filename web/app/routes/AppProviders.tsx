// The component library's configuration for the main window: Chinese locale, the light or dark
// algorithm and our design tokens, re-read whenever the theme colour or scheme changes.
import { ConfigProvider, theme as antdTheme, type ThemeConfig } from 'antd';
import zhCN from 'antd/locale/zh_CN';
import { type ReactNode, useEffect, useMemo, useState } from 'react';
import {
  colorWithAlpha, getAppThemeColor, tokens, type ColorScheme, type DesignTokens, currentColorScheme, currentThemeColor,
  WINDOW_BACKGROUND_CHANGE_EVENT,
} from '../../ui';

/** The library theme for a token set, a scheme and a theme colour. */
export function appThemeConfig(t: DesignTokens, scheme: ColorScheme, primary: string): ThemeConfig {
  const dark = scheme === 'dark';
  const ring = `0 0 0 3px ${colorWithAlpha(primary, 0.2)}`;
  return {
    algorithm: dark ? antdTheme.darkAlgorithm : antdTheme.defaultAlgorithm,
    token: {
      colorPrimary: primary,
      colorBgBase: t.colorSurface,
      colorBgContainer: t.colorSurface,
      colorBgElevated: t.colorSurfaceRaised,
      colorBgLayout: t.colorBackground,
      colorText: t.colorTextDefault,
      colorTextHeading: t.colorTextPrimary,
      colorTextSecondary: t.colorTextSecondary,
      colorTextTertiary: t.colorTextTertiary,
      colorTextQuaternary: t.colorTextDisabled,
      colorTextPlaceholder: t.colorTextTertiary,
      colorBorder: t.colorBorderInput,
      colorBorderSecondary: t.colorBorderSubtle,
      colorSplit: t.colorOutlineVariant,
      colorFillQuaternary: t.colorSurfaceSubtle,
      colorError: t.colorError,
      colorSuccess: t.colorSuccess,
      colorWarning: t.colorWarning,
      colorInfo: t.colorInfo,
      borderRadius: 8,
      borderRadiusSM: 6,
      borderRadiusLG: 12,
      borderRadiusXS: 4,
      controlHeight: 32,
      controlHeightSM: 28,
      controlHeightLG: 36,
      // The stylesheet's stack, which the desktop host narrows to the families Linux has.
      fontFamily: 'var(--font-family-base)',
      fontSize: 14,
      boxShadow: t.shadowLg,
      boxShadowSecondary: t.shadowLg,
      boxShadowTertiary: t.shadowSm,
      motionDurationFast: '0.12s',
      motionDurationMid: '0.18s',
      motionDurationSlow: '0.26s',
      motionEaseOut: 'cubic-bezier(0.16, 1, 0.3, 1)',
      motionEaseInOut: 'cubic-bezier(0.2, 0, 0, 1)',
      controlOutlineWidth: 3,
      lineWidthFocus: 2,
      wireframe: false,
    },
    components: {
      Button: { fontWeight: 600, defaultShadow: 'none', primaryShadow: 'none', dangerShadow: 'none', paddingInline: 14 },
      Input: { activeShadow: ring, paddingInline: 10 },
      InputNumber: { activeShadow: ring },
      DatePicker: { activeShadow: ring },
      Select: { optionSelectedFontWeight: 600, optionHeight: 34, optionPadding: '6px 10px' },
      Modal: { borderRadiusLG: 16, titleFontSize: 17, headerBg: 'transparent', contentBg: t.colorSurfaceRaised },
      Dropdown: { borderRadiusLG: 12, controlItemBgHover: t.colorSurfaceHover, paddingBlock: 7 },
      Popover: { borderRadiusLG: 12 },
      Tooltip: { borderRadius: 6, colorBgSpotlight: dark ? '#3a3d43' : '#1d2026' },
      Segmented: { itemSelectedBg: t.colorSurface, trackBg: t.colorSurfaceHover, borderRadius: 8, borderRadiusSM: 6, trackPadding: 3 },
      Switch: { trackMinWidth: 36, trackHeight: 20, handleSize: 16 },
      Tabs: { inkBarColor: primary, itemSelectedColor: t.colorTextPrimary, titleFontSize: 14 },
      Message: { contentPadding: '9px 14px', borderRadiusLG: 10 },
    },
  };
}

function currentLook() {
  return { scheme: currentColorScheme(), primary: getAppThemeColor(currentThemeColor()).primary };
}

/** The current theme colour and scheme, following every change of them in this window. */
export function useThemeLook(): { scheme: ColorScheme; primary: string } {
  const [look, setLook] = useState(currentLook);
  useEffect(() => {
    const reread = () => setLook(currentLook());
    window.addEventListener(WINDOW_BACKGROUND_CHANGE_EVENT, reread);
    return () => window.removeEventListener(WINDOW_BACKGROUND_CHANGE_EVENT, reread);
  }, []);
  return look;
}

export function AppProviders({ children }: { children?: ReactNode }) {
  const look = useThemeLook();
  // `tokens` holds the set applied for this look (the setters apply it before announcing), so
  // every announcement builds the configuration again.
  const config = useMemo(() => appThemeConfig({ ...tokens }, look.scheme, look.primary), [look]);
  return (
    // No space inserted between two Chinese characters of a button ("取消", not "取 消").
    <ConfigProvider locale={zhCN} theme={config} button={{ autoInsertSpace: false }}>
      {children}
    </ConfigProvider>
  );
}
