// The appearance tab: the theme colour, the window background and its dim.
import { Slider } from 'antd';
import { Check, ImagePlus } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import {
  APP_THEME_COLORS, currentThemeColor, currentWindowBackground, fileToBackgroundDataUrl, SettingsPageHeader, setThemeColor,
  setWindowBackground, WINDOW_BACKGROUND_CHANGE_EVENT, WINDOW_BACKGROUND_OPTIONS, type WindowBackgroundType,
} from '../../ui';
import { backgroundAction, DIM_MAX, DIM_STEP, dimPercent, saveCustomPicture } from './appearance';
import styles from './AppearancePanel.module.css';

function useLook() {
  const read = () => ({ color: currentThemeColor(), background: currentWindowBackground() });
  const [look, setLook] = useState(read);
  useEffect(() => {
    const reread = () => setLook(read());
    window.addEventListener(WINDOW_BACKGROUND_CHANGE_EVENT, reread);
    return () => window.removeEventListener(WINDOW_BACKGROUND_CHANGE_EVENT, reread);
  }, []);
  return look;
}

export function AppearancePanel() {
  const { color, background } = useLook();
  const [preparing, setPreparing] = useState(false);
  const [error, setError] = useState('');
  const fileInput = useRef<HTMLInputElement>(null);

  const choose = (type: WindowBackgroundType) => {
    setError('');
    const action = backgroundAction(type, background);
    if (action.kind === 'pick-file') fileInput.current?.click();
    else setWindowBackground({ type: action.type, dim: action.dim });
  };

  const onFile = async (file: File | undefined) => {
    if (!file) return;
    setError('');
    setPreparing(true);
    try {
      await saveCustomPicture(file, {
        encode: (f, width, quality) => fileToBackgroundDataUrl(f, width, quality),
        save: (url) => setWindowBackground({ type: 'custom', custom: url, dim: background.dim }),
      });
    } catch (failure) {
      setError(failure instanceof Error && failure.message ? failure.message : '图片处理失败');
    } finally {
      setPreparing(false);
    }
  };

  return (
    <div className={styles.panel} data-appearance-panel="">
      <SettingsPageHeader title="主题皮肤" description="选择桌面端的主题色，用于按钮、选中状态和图表。" />
      <ul className={styles.swatches} aria-label="纯色主题">
        {APP_THEME_COLORS.map((c) => (
          <li key={c.id}>
            <button
              type="button"
              className={styles.swatch}
              aria-pressed={c.id === color}
              data-theme-color={c.id}
              onClick={() => setThemeColor(c.id)}
            >
              <span className={styles.dot} style={{ background: c.primary }}>
                {c.id === color ? <Check size={16} strokeWidth={3} aria-hidden="true" /> : null}
              </span>
              <span className={styles.swatchLabel}>{c.label}</span>
            </button>
          </li>
        ))}
      </ul>

      <h4 className={styles.heading}>窗口背景</h4>
      <p className={styles.hint}>选择整个窗口的背景，毛玻璃面板会在背景上呈现柔和质感。</p>
      <div className={styles.backgrounds} role="list" aria-label="窗口背景">
        {WINDOW_BACKGROUND_OPTIONS.map((option) => {
          const current = option.id === background.type;
          const picture = option.id === 'custom' ? background.custom : option.image;
          return (
            <button
              key={option.id}
              type="button"
              role="listitem"
              className={styles.option}
              data-background={option.id}
              aria-current={current}
              disabled={option.id === 'custom' && preparing}
              onClick={() => choose(option.id)}
            >
              <span className={styles.thumb} data-kind={option.id === 'gradient' ? 'colour' : picture ? 'picture' : 'upload'}>
                {option.id === 'gradient' ? null : picture ? (
                  <img src={picture} alt="" />
                ) : (
                  <span className={styles.upload}>
                    <ImagePlus size={20} aria-hidden="true" />
                    {preparing ? '处理中…' : '上传图片'}
                  </span>
                )}
                {current ? (
                  <span className={styles.check} aria-label="当前背景">
                    <Check size={14} strokeWidth={3} />
                  </span>
                ) : null}
              </span>
              <span className={styles.optionLabel}>{option.label}</span>
              <span className={styles.optionText}>{option.description}</span>
            </button>
          );
        })}
      </div>
      {background.custom ? (
        <button type="button" className={`soft-button ${styles.replace}`} disabled={preparing} onClick={() => fileInput.current?.click()}>
          {preparing ? '处理中…' : '更换自定义图片'}
        </button>
      ) : null}
      <input
        ref={fileInput}
        type="file"
        accept="image/*"
        hidden
        data-background-file=""
        onChange={(event) => {
          void onFile(event.target.files?.[0]);
          event.target.value = '';
        }}
      />
      {error ? <p className={styles.error} role="alert">{error}</p> : null}

      {background.type !== 'gradient' ? (
        <div className={styles.dim}>
          <div className={styles.dimRow}>
            <span className={styles.dimLabel}>遮罩浓度</span>
            <span className={styles.dimValue}>{dimPercent(background.dim)}</span>
          </div>
          <Slider
            min={0}
            max={DIM_MAX}
            step={DIM_STEP}
            value={background.dim}
            tooltip={{ formatter: (v) => dimPercent(v ?? 0) }}
            aria-label="遮罩浓度"
            onChange={(dim: number) => setWindowBackground({ type: background.type, dim })}
          />
          <p className={styles.hint}>遮罩越浓文字越清晰，越淡背景越通透。</p>
        </div>
      ) : null}
    </div>
  );
}
