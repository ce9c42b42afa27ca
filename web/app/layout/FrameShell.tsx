// The signed-in frame drawn before the store exists: the same layout, rail and top bar buttons
// as the live frame, for a look read from storage, with an empty page and nothing live (inert:
// nothing typed into it could be kept). Rendered into the page at build time and hydrated at
// start-up; the window's root replaces it once the main view has loaded.
import type { SyncData } from '../../core/sync_data';
import type { ColorScheme } from '../../ui';
import type { DisplayMode } from '../../core/display_modes';
import { GlobalSearch } from '../search/GlobalSearch';
import { MessageBellButton } from '../messages/MessageBellButton';
import type { FrameLook } from './frame_look';
import { FrameBox, FrameLayout, FramePage, MainViewBox } from './FrameLayout';
import { IDLE_RAIL_TIMER, NavRail } from './NavRail';
import { NAV_ITEMS, type NavItem } from './sidebar_navigation';
import { AccountButton, ColorSchemeButton, DisplayModeButton } from './TopBarButtons';
import { userInitialOf } from './user_profile';
import bar from './TopBar.module.css';

const NO_DATA = {} as SyncData;
const nothing = () => undefined;

export function FrameActions({ scheme, mode, user }: { scheme: ColorScheme; mode: DisplayMode; user: Record<string, unknown> }) {
  return (
    <>
      <MessageBellButton className={bar.iconButton} total={0} />
      <DisplayModeButton mode={mode} />
      <ColorSchemeButton scheme={scheme} />
      <AccountButton user={user} userInitial={userInitialOf(user)} apiBase="" />
    </>
  );
}

export const frameNavItems = (ids: readonly string[]): NavItem[] =>
  ids.flatMap((id) => NAV_ITEMS.filter((item) => item.id === id));

export function FrameShell({ look }: { look: FrameLook }) {
  return (
    <MainViewBox inert>
      <FrameBox>
        <FrameLayout
          drawn
          active={look.active}
          desktop={look.desktop}
          search={<GlobalSearch data={NO_DATA} onSelect={nothing} />}
          actions={<FrameActions scheme={look.scheme} mode={look.mode} user={look.user} />}
          rail={
            <NavRail
              active={look.active}
              items={frameNavItems(look.items)}
              timer={IDLE_RAIL_TIMER}
              syncing={false}
              onNavigate={nothing}
              onSettings={nothing}
              onSync={nothing}
            />
          }
        >
          <FramePage active={look.active} />
        </FrameLayout>
      </FrameBox>
    </MainViewBox>
  );
}
