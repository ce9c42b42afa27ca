/*
 * Drives a Tray through a fake status item and a fake host, then compares the host's journal and
 * the item's recorded icons and titles with what is expected. Clicks and menu choices enter
 * through the item, while other tests call the Tray directly. Time is a plain number that the
 * tests advance by hand, so the 250 ms guard is checked to the millisecond. A last test reads the
 * header bytes of the two real icons.
 */
#include "tray/tray.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tray/status_item_fake.h"
#include "tray/tray_host_fake.h"
#include "tray/tray_icons.h"

namespace kavro::tray {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The work area starts 50 pixels down, and the scale of 2.0 makes a 340-wide logical panel 680
// pixels wide.
const MonitorInfo kRetina{{0, 0, 2880, 1800}, {0, 50, 2880, 1750}, 2.0};

// Spans have no equality operator, so icons are compared as vectors.
std::vector<std::uint8_t> bytes(std::span<const std::uint8_t> s) { return {s.begin(), s.end()}; }

// Holds the fakes and the Tray under test. The Tray uses `host` and reads `now` through its clock,
// so both are declared before it and outlive it. `item` is null until init() has run.
class TrayTest : public ::testing::Test {
 protected:
  // The clock captures `this` and not a copy of the time, so a test that adds to `now` moves the
  // Tray's clock too.
  TrayTest() : tray(host, [this] { return now; }) {
    host.windows["main"] = FakeWindow{.visible = false, .minimized = true};
    host.windows["tray-panel"] = FakeWindow{.scale = 2.0, .size = PixelSize{680, 1160}};
    host.monitor_list = std::vector{kRetina};
  }

  void init() {
    ASSERT_TRUE(tray.init(fake_status_item_factory(&item)).has_value());
    // Drops whatever the build journaled, so tests see only the effects of their own steps.
    host.journal.clear();
  }

  void left_click(IconRect rect = {2000, 0, 44, 48}) {
    item->fire({StatusItemEventKind::Click, MouseButton::Left, ButtonState::Up, rect});
  }

  FakeTrayHost host;
  std::uint64_t now = 100'000;
  Tray tray;
  FakeStatusItem* item = nullptr;
};

TEST_F(TrayTest, InitBuildsTheItemWithItsMenuIdleIconAndNoTitle) {
  init();
  const auto& config = item->config();
  EXPECT_EQ(config.id, "ziruvivuvu-tray");
  EXPECT_EQ(config.tooltip, "番茄钟");
  ASSERT_EQ(config.menu.size(), 2u);
  EXPECT_EQ(config.menu[0].id, "tray-show-main");
  EXPECT_EQ(config.menu[0].text, "打开主窗口");
  EXPECT_EQ(config.menu[1].id, "tray-quit");
  EXPECT_EQ(config.menu[1].text, "退出卡沃zu");
  EXPECT_EQ(bytes(config.icon_png), bytes(idle_icon_png()));
  // Building the item sets an empty title once; later tests count this first entry.
  EXPECT_THAT(item->titles_set(), ElementsAre(std::nullopt));
  EXPECT_FALSE(tray.timer_active());
}

// The factory's error comes back unchanged, and no item is left behind.
TEST_F(TrayTest, InitFailureIsReturned) {
  auto r = tray.init([](const StatusItemConfig&, StatusItemHandlers) -> Result<std::unique_ptr<StatusItem>> {
    return fail("no display");
  });
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().message, "no display");
  EXPECT_EQ(tray.status_item(), nullptr);
}

TEST_F(TrayTest, LeftClickPlacesShowsFocusesAndAnnouncesThePanelOnce) {
  init();
  left_click();
  // The icon spans x 2000 to 2044, so its middle is 2022; less half of the panel's 680 that gives
  // 1682. The y is the icon's bottom edge, 48, plus a gap of 6. The move comes before the show, so
  // the panel never appears at its old place first.
  EXPECT_THAT(host.journal, ElementsAre("move tray-panel 1682,54", "show tray-panel", "focus tray-panel",
                                        "emit tray-panel-shown null"));
  host.journal.clear();
  left_click();
  EXPECT_THAT(host.journal, ElementsAre("hide tray-panel")) << "a visible panel is hidden, nothing emitted";
}

TEST_F(TrayTest, OnlyALeftButtonReleaseToggles) {
  init();
  // The last four carry a left button that is up, so they are refused by their kind alone.
  const StatusItemEvent ignored[] = {
      {StatusItemEventKind::Click, MouseButton::Left, ButtonState::Down, {}},
      {StatusItemEventKind::Click, MouseButton::Right, ButtonState::Up, {}},
      {StatusItemEventKind::Click, MouseButton::Middle, ButtonState::Up, {}},
      {StatusItemEventKind::DoubleClick, MouseButton::Left, ButtonState::Up, {}},
      {StatusItemEventKind::Enter, MouseButton::Left, ButtonState::Up, {}},
      {StatusItemEventKind::Move, MouseButton::Left, ButtonState::Up, {}},
      {StatusItemEventKind::Leave, MouseButton::Left, ButtonState::Up, {}},
  };
  for (const auto& e : ignored) item->fire(e);
  EXPECT_THAT(host.journal, IsEmpty());
}

TEST_F(TrayTest, AClickWithin250MsOfAnAutoHideDoesNotReopen) {
  init();
  left_click();
  tray.on_panel_focus_lost();  // the click on the icon took focus from the panel
  EXPECT_FALSE(host.windows["tray-panel"].visible);
  host.journal.clear();

  // The hide was at 100000, so this click comes at 100249, inside the guard. It must not restart
  // the guard, or the click one millisecond later would be refused as well.
  now += 249;
  left_click();
  EXPECT_THAT(host.journal, IsEmpty());
  now += 1;  // 250 ms after the hide
  left_click();
  EXPECT_THAT(host.entries("emit"), ElementsAre("emit tray-panel-shown null"));
}

TEST_F(TrayTest, TheGuardCanReadTheHideTimeFromStartUp) {
  init();
  std::optional<std::uint64_t> hidden_at;
  // The lambda refers to the local variable, and the Tray asks it again at each click; a copied
  // value would miss the two assignments below.
  tray.set_auto_hide_source([&] { return hidden_at; });
  hidden_at = now - 249;
  left_click();
  EXPECT_THAT(host.journal, IsEmpty());
  hidden_at = now - 250;
  left_click();
  EXPECT_THAT(host.entries("emit"), ElementsAre("emit tray-panel-shown null"));
}

// Each step breaks one query or operation and checks what still happens. A successful toggle
// leaves the panel visible, so the steps set it back to hidden before the next one.
TEST_F(TrayTest, ToggleDegradesWhenQueriesFail) {
  init();
  auto& panel = host.windows["tray-panel"];

  panel.fail["is_visible"] = "gone";  // counts as hidden
  // Really visible, so a Tray that saw the true state would hide it; the move shows that the
  // failed query counted as hidden.
  panel.visible = true;
  tray.toggle_panel(IconRect{2000, 0, 44, 48});
  EXPECT_THAT(host.entries("move"), ElementsAre("move tray-panel 1682,54"));
  panel.fail.clear();
  panel.visible = false;
  host.journal.clear();

  // Without a width there is nothing to centre under the icon, so no move is expected.
  panel.size.reset();  // size unreadable: shown where it is
  tray.toggle_panel(IconRect{2000, 0, 44, 48});
  EXPECT_THAT(host.journal, ElementsAre("show tray-panel", "focus tray-panel", "emit tray-panel-shown null"));
  panel.visible = false;
  panel.size = PixelSize{340, 580};
  panel.scale.reset();  // scale unreadable: 1.0, so the logical rectangle is used as physical
  host.journal.clear();

  // The final `true` marks the rectangle as logical. The expected x is again 1682, which fits a
  // width of 680: 340 at scale 1.0, doubled for the 2.0 monitor.
  tray.toggle_panel(IconRect{2000, 0, 44, 48, true});
  EXPECT_THAT(host.entries("move"), ElementsAre("move tray-panel 1682,54"));
  panel.visible = false;
  host.journal.clear();

  // Failed operations leave no journal line, so only the event is compared here.
  panel.fail["show"] = "x";
  panel.fail["focus"] = "x";
  tray.toggle_panel(IconRect{2000, 0, 44, 48});
  EXPECT_THAT(host.entries("emit"), ElementsAre("emit tray-panel-shown null")) << "show and focus failures ignored";

  host.windows.erase("tray-panel");
  host.journal.clear();
  tray.toggle_panel(IconRect{2000, 0, 44, 48});
  EXPECT_THAT(host.journal, IsEmpty());
}

TEST_F(TrayTest, WithoutAnIconRectangleThePanelOpensTopRightOfThePrimaryWorkArea) {
  init();
  host.primary = MonitorInfo{{0, 0, 1920, 1080}, {0, 27, 1920, 1053}, 2.0};
  tray.toggle_panel(std::nullopt);
  // From the right edge, 1920 less the panel's 680 and a margin of 8 gives 1232; from the top, 27
  // plus 6 gives 33.
  EXPECT_THAT(host.entries("move"), ElementsAre("move tray-panel 1232,33"));
}

TEST_F(TrayTest, MenuEntries) {
  init();
  host.windows["tray-panel"].visible = true;
  item->choose("tray-show-main");
  EXPECT_THAT(host.journal, ElementsAre("show main", "unminimize main", "focus main", "hide tray-panel"));
  host.journal.clear();
  item->choose("something-else");
  EXPECT_THAT(host.journal, IsEmpty());
  item->choose("tray-quit");
  EXPECT_EQ(host.exit_code, 0);
}

// Runs without init(), so bringing "main" forward must not depend on the status item.
TEST_F(TrayTest, ShowMainWindowFailures) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> fail;
    bool remove_main;
    std::optional<std::string> error;
  };
  const Case cases[] = {
      {"main missing", {}, true, "主窗口不存在"},
      {"show fails with its own text", {{"show", "cannot show"}}, false, "cannot show"},
      {"focus fails with its own text", {{"focus", "cannot focus"}}, false, "cannot focus"},
      {"unminimize failure is ignored", {{"unminimize", "nope"}}, false, std::nullopt},
  };
  for (const auto& c : cases) {
    // A fresh window for each case keeps the injected errors of the last one from carrying over.
    host.windows["main"] = FakeWindow{.fail = c.fail};
    if (c.remove_main) host.windows.erase("main");
    auto r = tray.show_main_window();
    EXPECT_EQ(r.has_value(), !c.error) << c.name;
    if (c.error && !r) {
      EXPECT_EQ(r.error().message, *c.error) << c.name;
    }
  }
  host.windows["main"] = FakeWindow{};
  host.windows.erase("tray-panel");
  EXPECT_TRUE(tray.show_main_window().has_value()) << "no panel is fine";
}

TEST_F(TrayTest, SetTitleSwitchesTheIconOnlyWhenTheStateChanges) {
  auto before = tray.set_title("25:00");
  ASSERT_FALSE(before.has_value());
  EXPECT_EQ(before.error().message, "托盘图标未初始化");

  init();
  ASSERT_TRUE(tray.set_title("25:00").has_value());
  ASSERT_TRUE(tray.set_title("24:59").has_value());
  ASSERT_TRUE(tray.set_title("24:59").has_value());
  ASSERT_TRUE(tray.set_title(std::nullopt).has_value());
  ASSERT_TRUE(tray.set_title(std::nullopt).has_value());
  ASSERT_TRUE(tray.set_title("").has_value());
  // Of the six calls, only the first "25:00" and the first empty title change the running state.
  // The final "" counts as idle too, so it switches no icon, yet it differs from no title and is
  // still passed on below.
  ASSERT_EQ(item->icons_set().size(), 2u);
  EXPECT_EQ(item->icons_set()[0], bytes(running_icon_png()));
  EXPECT_EQ(item->icons_set()[1], bytes(idle_icon_png()));
  // Two windows hold the timer and each sets the same second: the item is told once.
  EXPECT_THAT(item->titles_set(), ElementsAre(std::nullopt, "25:00", "24:59", std::nullopt, ""));
  EXPECT_FALSE(tray.timer_active());
}

// The icon is switched before the title is set, and the running state changes only once the icon
// has succeeded.
TEST_F(TrayTest, SetTitleIconFailureKeepsTheStateSoTheNextCallRetries) {
  init();
  item->fail_next_icon = "decode failed";
  auto r = tray.set_title("10:00");
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().message, "decode failed");
  EXPECT_FALSE(tray.timer_active());
  EXPECT_EQ(item->titles_set().size(), 1u) << "no title set after a failed icon";

  ASSERT_TRUE(tray.set_title("09:59").has_value());
  EXPECT_TRUE(tray.timer_active());
  // The failed attempt is not recorded, so this one entry is the retry.
  EXPECT_EQ(item->icons_set().size(), 1u);

  item->fail_next_title = "title failed";
  EXPECT_EQ(tray.set_title("09:58").error().message, "title failed");
  ASSERT_TRUE(tray.set_title("09:58").has_value());
  EXPECT_EQ(item->titles_set().back(), "09:58") << "a title that failed is set again, not taken as shown";
}

TEST_F(TrayTest, OpenMain) {
  init();
  ASSERT_TRUE(tray.open_main("focus").has_value());
  // The page name travels as JSON text, hence the quotes inside the payload.
  EXPECT_THAT(host.journal, ElementsAre("show main", "unminimize main", "focus main", "hide tray-panel",
                                        "emit tray-navigate \"focus\""));
  host.journal.clear();
  ASSERT_TRUE(tray.open_main(std::nullopt).has_value());
  EXPECT_THAT(host.entries("emit"), IsEmpty());
  ASSERT_TRUE(tray.open_main("").has_value());
  EXPECT_THAT(host.entries("emit"), ElementsAre("emit tray-navigate \"\"")) << "an empty page is still a page";

  host.windows.erase("main");
  host.journal.clear();
  auto r = tray.open_main("focus");
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().message, "主窗口不存在");
  // A missing main window ends the call early: the panel stays as it is and no navigation is
  // announced.
  EXPECT_THAT(host.journal, IsEmpty());
}

TEST_F(TrayTest, HidePanelAndQuit) {
  EXPECT_TRUE(tray.hide_panel().has_value()) << "already hidden";
  // The panel is already hidden here, so the error shows that hide is called without asking first
  // whether it is visible.
  host.windows["tray-panel"].fail["hide"] = "cannot hide";
  EXPECT_EQ(tray.hide_panel().error().message, "cannot hide");
  host.windows.erase("tray-panel");
  EXPECT_TRUE(tray.hide_panel().has_value()) << "no panel";
  tray.quit();
  EXPECT_EQ(host.exit_code, 0);
}

// The icons are our own PNGs: 36 x 36, 8-bit grey with alpha, and different.
TEST(TrayIconsTest, AreGreyAlphaPngsOf36By36) {
  for (auto png : {idle_icon_png(), running_icon_png()}) {
    // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, checksum 4),
    // so the fixed offsets read below are in range.
    ASSERT_GT(png.size(), 33u);
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    auto u32 = [&](std::size_t at) {
      return (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) | (std::uint32_t{png[at + 2]} << 8) |
             png[at + 3];
    };
    // The chunk's data starts at 8 + 4 + 4 = 16: width, then height at 20, both big-endian.
    EXPECT_EQ(u32(16), 36u);
    EXPECT_EQ(u32(20), 36u);
    EXPECT_EQ(png[24], 8) << "bit depth";
    EXPECT_EQ(png[25], 4) << "grey with alpha";
  }
  EXPECT_NE(bytes(idle_icon_png()), bytes(running_icon_png()));
}

}  // namespace
}  // namespace kavro::tray
