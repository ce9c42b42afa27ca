/*
 * Pins the compiled-in settings to literal values, so that a changed constant shows up as a failed
 * test. Version parsing is run over a table, while the windows and the update endpoint are
 * compared field by field. A new release has to change the expected version text and its numeric
 * code together.
 */
#include "context/app_config.h"

#include <gtest/gtest.h>

namespace kavro::context {
namespace {

// "1.20.2" gives 1 * 10000 + 20 * 100 + 2 = 12002. The code of a rejected row is not compared.
TEST(AppConfig, VersionParsingTable) {
  struct Case {
    std::string_view text;
    bool ok;
    int code;
  } cases[] = {
      {"1.20.2", true, 12002}, {"0.0.1", true, 1},  {"2.0.0", true, 20000},
      {"1.20", false, 0},      {"1..2", false, 0},  {"1.2.3.4", false, 0},
      {"v1.2.3", false, 0},    {"", false, 0},      {"1.2.", false, 0},
  };
  for (const auto& c : cases) {
    auto v = parse_version(c.text);
    EXPECT_EQ(v.has_value(), c.ok) << c.text;
    if (v) {
      EXPECT_EQ(version_code(*v), c.code) << c.text;
    }
  }
}

TEST(AppConfig, IdentityAndVersionConstant) {
  EXPECT_EQ(kVersion, "1.20.2");
  EXPECT_EQ(kVersionCode, 12002);
  EXPECT_EQ(kProductName, "卡沃zu");
  EXPECT_EQ(kIdentifier, "com.qorvantil.virodozid.desktop");
  EXPECT_EQ(kPlatform, "linux");
}

TEST(AppConfig, WindowDefinitions) {
  const auto* main = find_window("main");
  const auto* tray = find_window("tray-panel");
  // Stops the test here if either window is absent, since the checks below dereference both
  // pointers.
  ASSERT_TRUE(main && tray);
  // This label is in the command allowlist but has no window made at start-up.
  EXPECT_EQ(find_window("focus-float"), nullptr);

  EXPECT_EQ(main->url, "index.html");
  EXPECT_EQ(main->size.width, 1280);
  EXPECT_EQ(main->size.height, 820);
  ASSERT_TRUE(main->min_size);
  EXPECT_EQ(main->min_size->width, 1080);
  EXPECT_EQ(main->min_size->height, 720);
  EXPECT_TRUE(main->center && main->visible && main->resizable && main->decorations);
  EXPECT_FALSE(main->transparent || main->always_on_top || main->skip_taskbar);
  // Main's page runs on its own; the tray panel's shares a process with the windows made later.
  EXPECT_TRUE(main->own_web_process);
  EXPECT_FALSE(tray->own_web_process);

  EXPECT_EQ(tray->url, "index.html?window=tray");
  EXPECT_EQ(tray->size.width, 340);
  EXPECT_EQ(tray->size.height, 580);
  EXPECT_FALSE(tray->min_size);
  EXPECT_FALSE(tray->visible || tray->resizable || tray->decorations || tray->center || tray->focused);
  EXPECT_TRUE(tray->transparent && tray->always_on_top && tray->skip_taskbar);
}

TEST(AppConfig, UpdateEndpointCarriesTheQueryTemplate) {
  EXPECT_NE(kUpdateEndpoint.find("/api/app-update/"), std::string_view::npos);
  // The placeholders must still be unfilled in the constant, because they are replaced at each
  // check.
  EXPECT_TRUE(kUpdateEndpoint.ends_with(
      "?current_version_name={{current_version}}&platform={{target}}&arch={{arch}}&client=desktop"));
  EXPECT_EQ(kUpdatePublicKey.size(), 152u);
}

}  // namespace
}  // namespace kavro::context
