import { cleanup, render, screen } from '@testing-library/react';
import { act } from 'react';
import { Button, Empty, Modal, theme } from 'antd';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setPageBridge } from '../../core/bridge';
import { createFakeBridge, MemoryStorage } from '../../core/bridge_fake';
import { tokens, setColorScheme } from '../../ui';
import { AppProviders } from './AppProviders';

function Probe() {
  const { token } = theme.useToken();
  return (
    <output data-testid="probe">
      {JSON.stringify({ layout: token.colorBgLayout, heading: token.colorTextHeading, radius: token.borderRadius, font: token.fontFamily })}
    </output>
  );
}

beforeEach(() => setPageBridge(createFakeBridge({ storage: new MemoryStorage() })));
afterEach(() => {
  cleanup();
  setPageBridge(null);
});

describe('AppProviders', () => {
  it('inserts no space into two-character buttons, the dialogs\' own included', () => {
    render(
      <AppProviders>
        <Button>删除</Button>
        <Modal open title="删除待办" okText="确认" cancelText="取消" />
      </AppProviders>,
    );
    const labels = screen.getAllByRole('button').map((b) => b.textContent);
    expect(labels).toEqual(expect.arrayContaining(['删除', '确认', '取消']));
    expect(labels.some((text) => /^\S \S$/.test(text ?? ''))).toBe(false);
  });

  it('speaks Chinese and follows the colour scheme with our tokens', () => {
    render(
      <AppProviders>
        <Empty />
        <Probe />
      </AppProviders>,
    );
    expect(screen.getAllByText('暂无数据').length).toBeGreaterThan(0);
    expect(screen.queryByText('No data')).toBeNull();
    const read = () => JSON.parse(screen.getByTestId('probe').textContent ?? '{}');
    act(() => setColorScheme('light'));
    const light = read();
    // The stylesheet's stack, so the desktop host's narrower one reaches the library's controls too.
    const font = 'var(--font-family-base)';
    expect(light).toEqual({ layout: tokens.colorBackground, heading: tokens.colorTextPrimary, radius: 8, font });
    act(() => setColorScheme('dark'));
    const dark = read();
    expect(dark).toEqual({ layout: tokens.colorBackground, heading: '#f4f5f7', radius: 8, font });
    expect(dark.layout).not.toBe(light.layout);
  });
});
