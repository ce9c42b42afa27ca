/*
 * Drives the command bodies against a fake host and a fake status item, so no display is needed.
 * install() puts a ready Tray in the process-wide slot and TearDown empties it again, which lets
 * each test start without one. Effects are read from the host's journal and windows and from the
 * titles the item received.
 */
#include "tray/tray_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tray/status_item_fake.h"
#include "tray/tray_host_fake.h"

namespace kavro::tray {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TrayCommandsTest : public ::testing::Test {
 protected:
  void install() {
    host.windows["main"] = FakeWindow{};
    host.windows["tray-panel"] = FakeWindow{.scale = 1.0, .size = PixelSize{340, 580}};
    // The work area is 40 px shorter than the monitor at the bottom.
    host.monitor_list = std::vector{MonitorInfo{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0}};
    host.primary = host.monitor_list->front();
    // A fixed clock keeps the show guard's answer independent of real time.
    auto tray = std::make_unique<Tray>(host, [] { return std::uint64_t{1'000'000}; });
    // The tray owns the fake item; `item` only points at it and is valid until TearDown removes
    // the tray.
    ASSERT_TRUE(tray->init(fake_status_item_factory(&item)).has_value());
    install_tray(std::move(tray));
    // Drops whatever the setup logged, so tests see only the effects of their own commands.
    host.journal.clear();
  }
  void TearDown() override { install_tray(nullptr); }

  FakeTrayHost host;
  FakeStatusItem* item = nullptr;
};

TEST_F(TrayCommandsTest, BeforeTheTrayIsInstalled) {
  auto title = tray_set_title_command(R"({"title":"25:00"})");
  EXPECT_FALSE(title.ok);
  EXPECT_EQ(title.json, "\"托盘图标未初始化\"");
  auto open = tray_open_main_command("{}");
  EXPECT_FALSE(open.ok);
  EXPECT_EQ(open.json, "\"主窗口不存在\"");
  // Hiding is the one command here that succeeds without a tray.
  EXPECT_TRUE(tray_hide_panel_command("{}").ok);
}

TEST_F(TrayCommandsTest, SetTitleArguments) {
  install();
  // The cases run in order on one tray. Each valid title differs from the one before it, because
  // set_title would not pass a repeat on to the item.
  const struct {
    const char* args;
    bool ok;
    const char* json;
  } cases[] = {
      {R"({"title":"25:00"})", true, "null"},
      {R"({"title":null})", true, "null"},
      {R"({"title":"24:59"})", true, "null"},
      {"{}", true, "null"},
      {R"({"title":"24:58"})", true, "null"},
      {"", true, "null"},
      {R"({"title":5})", false,
       R"("invalid args `title` for command `tray_set_title`: invalid type: integer `5`, expected a string")"},
  };
  for (const auto& c : cases) {
    auto r = tray_set_title_command(c.args);
    EXPECT_EQ(r.ok, c.ok) << c.args;
    EXPECT_EQ(r.json, c.json) << c.args;
  }
  // Seven entries: the empty title init sets, then one for each of the six valid cases. The
  // rejected number adds none.
  EXPECT_THAT(item->titles_set(),
              ElementsAre(std::nullopt, "25:00", std::nullopt, "24:59", std::nullopt, "24:58", std::nullopt));
}

TEST_F(TrayCommandsTest, OpenMainHidePanelQuit) {
  install();
  EXPECT_TRUE(tray_open_main_command(R"({"page":"focus"})").ok);
  EXPECT_THAT(host.entries("emit"), ElementsAre("emit tray-navigate \"focus\""));
  host.journal.clear();
  EXPECT_TRUE(tray_open_main_command(R"({"page":null})").ok);
  // A null page still opens the main window but sends no navigation event.
  EXPECT_THAT(host.entries("emit"), IsEmpty());
  EXPECT_FALSE(tray_open_main_command(R"({"page":["focus"]})").ok);

  host.windows["tray-panel"].visible = true;
  EXPECT_EQ(tray_hide_panel_command("{}").json, "null");
  EXPECT_FALSE(host.windows["tray-panel"].visible);
  EXPECT_EQ(tray_quit_command("{}").json, "null");
  EXPECT_EQ(host.exit_code, 0);
}

TEST_F(TrayCommandsTest, AutomationActivationActsAsALeftClick) {
  install();
  EXPECT_TRUE(tray_automation_activate_command(R"({"rect":{"x":1800,"y":0,"width":24,"height":24}})").ok);
  // Centred under the icon (middle at 1812), a 340 px panel would start at 1642 and end at 1982,
  // past the 1920 edge. At 1572 it ends at 1912, 8 px inside. The top is 0 + 24 + 6 = 30.
  EXPECT_THAT(host.journal, ElementsAre("move tray-panel 1572,30", "show tray-panel", "focus tray-panel",
                                        "emit tray-panel-shown null"));
  // The missing rectangle has no influence here: a visible panel is hidden before any placement.
  EXPECT_TRUE(tray_automation_activate_command("{}").ok);
  EXPECT_FALSE(host.windows["tray-panel"].visible) << "the second activation hides it";
  host.journal.clear();
  EXPECT_TRUE(tray_automation_activate_command("{}").ok);
  EXPECT_THAT(host.entries("move"), ElementsAre("move tray-panel 1572,6")) << "no rectangle: top right";
  // Fails at "x", a string where a number is needed; the error names the "rect" argument as a
  // whole.
  auto bad = tray_automation_activate_command(R"({"rect":{"x":"1"}})");
  EXPECT_FALSE(bad.ok);
  EXPECT_THAT(bad.json, ::testing::HasSubstr("invalid args `rect` for command `tray_automation_activate`"));
}

}  // namespace
}  // namespace kavro::tray
