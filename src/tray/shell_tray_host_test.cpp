// The tray over the shell's fake backend: the same behaviours as the program
// wires them, logical pixels in the shell and physical ones in the tray.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/app_config.h"
#include "shell/fake/fake_shell.h"
#include "tray/shell_tray_host.h"
#include "tray/status_item_fake.h"
#include "tray/tray.h"

namespace kavro::tray {
namespace {

using shell::fake::FakeApp;

// The label must be one that context::find_window knows, since the pointer it returns is used
// without a check.
shell::WindowSpec spec_of(std::string_view label) {
  const auto* d = context::find_window(label);
  return {.label = std::string(d->label),
          .url = std::string(d->url),
          .title = std::string(d->title),
          .size = {d->size.width, d->size.height},
          .min_size = std::nullopt,
          .center = d->center,
          .resizable = d->resizable,
          .focused = d->focused,
          .visible = d->visible,
          .transparent = d->transparent,
          .decorations = d->decorations,
          .always_on_top = d->always_on_top,
          .skip_taskbar = d->skip_taskbar};
}

// Wires a real Tray and ShellTrayHost to the fake App and a fake status item. Members are built in
// declaration order: the host needs app, and the tray needs the host and the clock value.
class ShellTrayHostTest : public ::testing::Test {
 protected:
  // A null monitor source makes the host report the App's primary monitor as the whole list. The
  // clock lambda reads now on each call, so a test moves time by changing that field.
  ShellTrayHostTest() : host(app, nullptr), tray(host, [this] { return now; }) {
    app.create_window(spec_of("main")).value();
    app.create_window(spec_of("tray-panel")).value();
    for (auto* w : app.windows()) w->listeners().listen("tray-panel-shown"), w->listeners().listen("tray-navigate");
    // The factory writes the new item's address to item during init. The tray owns the item, so
    // the pointer is usable only while the tray keeps it.
    EXPECT_TRUE(tray.init(fake_status_item_factory(&item)).has_value());
  }

  void click(std::optional<IconRect> rect) {
    item->fire({StatusItemEventKind::Click, MouseButton::Left, ButtonState::Up, rect});
  }

  FakeApp app;
  ShellTrayHost host;
  std::uint64_t now = 5'000;
  Tray tray;
  FakeStatusItem* item = nullptr;
};

TEST_F(ShellTrayHostTest, ClickOpensThePanelUnderTheIconAndAnnouncesIt) {
  auto* panel = app.fake("tray-panel");
  ASSERT_FALSE(panel->is_visible());
  // The icon's centre is 1812, so x would be 1812 - 170 = 1642, but the right margin limits it to
  // 1920 - 340 - 8 = 1572. y is 24 + 6 = 30, which may lie above the work area's 32.
  click(IconRect{1800, 0, 24, 24});
  EXPECT_TRUE(panel->is_visible());
  EXPECT_TRUE(panel->is_focused());
  // Fake monitor: 1920 x 1080, work area from y = 32; the panel is 340 wide.
  EXPECT_EQ(panel->outer_position(), (shell::Position{1572, 30}));
  ASSERT_EQ(panel->delivered().size(), 1u);
  EXPECT_EQ(panel->delivered()[0].event, "tray-panel-shown");
  EXPECT_EQ(panel->delivered()[0].payload_json, "null");

  // With no focus loss in between, the second click hides the panel, and hiding it announces
  // nothing.
  click(IconRect{1800, 0, 24, 24});
  EXPECT_FALSE(panel->is_visible());
  EXPECT_EQ(panel->delivered().size(), 1u);
}

// The hide is recorded at 5'000, so the click at 5'249 is refused and the one at 5'250 opens the
// panel.
TEST_F(ShellTrayHostTest, FocusLossGuardsTheNextClick) {
  click(std::nullopt);
  tray.on_panel_focus_lost();
  EXPECT_FALSE(app.fake("tray-panel")->is_visible());
  now += 249;
  click(std::nullopt);
  EXPECT_FALSE(app.fake("tray-panel")->is_visible());
  now += 1;
  click(std::nullopt);
  EXPECT_TRUE(app.fake("tray-panel")->is_visible());
  // Without an icon rectangle, x = 1920 - 340 - 8 = 1572 and y = 32 + 6 = 38.
  EXPECT_EQ(app.fake("tray-panel")->outer_position(), (shell::Position{1572, 38})) << "top right of the work area";
}

TEST_F(ShellTrayHostTest, OpenMainShowsFocusesAndNavigates) {
  auto* main = app.fake("main");
  // The main window starts hidden and minimised with the panel open, so each check below needs a
  // real change.
  main->hide();
  main->set_minimized(true);
  app.fake("tray-panel")->show();
  ASSERT_TRUE(tray.open_main("focus").has_value());
  EXPECT_TRUE(main->is_visible());
  EXPECT_FALSE(main->is_minimized());
  EXPECT_TRUE(main->is_focused());
  EXPECT_FALSE(app.fake("tray-panel")->is_visible());
  ASSERT_EQ(main->delivered().size(), 1u);
  // The payload is JSON, so the string arrives with its quotes.
  EXPECT_EQ(main->delivered()[0].payload_json, "\"focus\"");

  app.destroy(main);
  // The tray gives its own message here, not the host's "window not found: main".
  EXPECT_EQ(tray.open_main("focus").error().message, "主窗口不存在");
}

TEST_F(ShellTrayHostTest, QuitMenuExitsWithZero) {
  item->choose("tray-quit");
  EXPECT_EQ(app.exit_code(), 0);
}

// Positions are scaled as well as sizes: at scale 2, x = 1280 becomes 2560 and the 25 px bar
// becomes 50.
TEST(ShellTrayHostUnitsTest, MonitorsArePhysical) {
  shell::Monitor m{"m", {1280, 0}, {1440, 900}, {1280, 25}, {1440, 875}, 2.0};
  MonitorInfo p = to_physical(m);
  EXPECT_EQ(p.frame, (PixelRect{2560, 0, 2880, 1800}));
  EXPECT_EQ(p.work_area, (PixelRect{2560, 50, 2880, 1750}));
  EXPECT_EQ(p.scale, 2.0);
}

}  // namespace
}  // namespace kavro::tray
