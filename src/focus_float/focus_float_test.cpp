/*
 * Tests placement arithmetic directly and the toggle through a fake host that keeps its windows in
 * a map and records creations and moves. Individual operations can be made to fail with a chosen
 * message. The tests then check which failures reach the caller, with what prefix, and what state
 * the windows are left in.
 */
#include "focus_float/focus_float.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace kavro::focus_float {
namespace {

// The second rectangle starts 50 pixels down, yet the expected y is 32: placement goes by the
// first, full rectangle.
const MonitorInfo kRetina{{0, 0, 2880, 1800}, {0, 50, 2880, 1750}, 2.0};
const MonitorInfo kPrimary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0};

TEST(FocusFloatPlacementTest, TopRightWithAScaledMargin) {
  // Expected x is left edge + width - window width - margin, as in 1920 + 2560 - 340 - 16 = 4124.
  // In the last case that gives -1280 + 1280 - 2000 - 16 = -2016, which is raised to the left edge
  // at -1280. The empty second rectangles show that they play no part.
  const struct {
    const char* name;
    MonitorInfo monitor;
    std::int32_t width;
    PixelPoint expected;
  } cases[] = {
      {"worked example: margin 32", kRetina, 680, {2168, 32}},
      {"scale 1.5: margin 24", {{0, 0, 1920, 1080}, {}, 1.5}, 510, {1386, 24}},
      {"scale 1.25: margin 20", {{0, 0, 1920, 1080}, {}, 1.25}, 425, {1475, 20}},
      {"monitor right of the primary, below the top", {{1920, 200, 2560, 1440}, {}, 1.0}, 340, {4124, 216}},
      {"wider than the monitor: at its left edge", {{-1280, 0, 1280, 1024}, {}, 1.0}, 2000, {-1280, 16}},
  };
  for (const auto& c : cases) EXPECT_EQ(top_right_position(c.monitor, c.width), c.expected) << c.name;
}

class FakeFloatHost final : public FloatHost {
 public:
  // The transparent comparator lets contains and find take a string_view without building a
  // string.
  std::map<std::string, bool, std::less<>> windows = {{"main", true}};
  std::optional<MonitorInfo> main_monitor = kRetina;
  Result<std::optional<MonitorInfo>> primary = std::optional<MonitorInfo>(kPrimary);
  // Physical pixels: the 340 x 156 window at the scale of 2 that kRetina has.
  Result<PixelSize> size = PixelSize{680, 312};
  // Maps an operation ("close", "create" or "move") to the message it fails with; an operation
  // without an entry succeeds.
  std::map<std::string, std::string> fail_ops;
  std::vector<FloatWindowSpec> created;
  std::vector<PixelPoint> moves;
  int primary_queries = 0;

  bool has_window(std::string_view label) override { return windows.contains(label); }
  Result<void> close(std::string_view label) override {
    if (fail_ops.contains("close")) return fail(fail_ops["close"]);
    // Requires that the window exists, since erasing the end iterator is undefined. The toggle
    // keeps to this by asking has_window first.
    windows.erase(windows.find(label));
    return {};
  }
  Result<void> create(const FloatWindowSpec& window_spec) override {
    if (fail_ops.contains("create")) return fail(fail_ops["create"]);
    created.push_back(window_spec);
    windows[window_spec.label] = true;
    return {};
  }
  std::optional<MonitorInfo> current_monitor(std::string_view) override { return main_monitor; }
  Result<std::optional<MonitorInfo>> primary_monitor() override {
    ++primary_queries;
    return primary;
  }
  Result<PixelSize> outer_size(std::string_view) override { return size; }
  Result<void> move(std::string_view, PixelPoint p) override {
    if (fail_ops.contains("move")) return fail(fail_ops["move"]);
    moves.push_back(p);
    return {};
  }
};

TEST(FocusFloatToggleTest, OpensAtTheTopRightOfTheMainWindowsMonitorThenCloses) {
  FakeFloatHost host;
  auto opened = focus_float_toggle(host);
  ASSERT_TRUE(opened.has_value());
  EXPECT_TRUE(*opened);
  ASSERT_EQ(host.created.size(), 1u);
  const auto& window_spec = host.created[0];
  EXPECT_EQ(window_spec.label, "focus-float");
  EXPECT_EQ(window_spec.url, "index.html?window=focus-float");
  EXPECT_EQ(window_spec.title, "专注");
  EXPECT_EQ(window_spec.width, 340);
  EXPECT_EQ(window_spec.height, 156);
  EXPECT_FALSE(window_spec.resizable);
  EXPECT_FALSE(window_spec.decorations);
  EXPECT_TRUE(window_spec.transparent && window_spec.always_on_top && window_spec.focused && window_spec.shadow && window_spec.visible);
  // From kRetina: 2880 - 680 - 32 = 2168. Using kPrimary by mistake would give a different x and a
  // y of 16.
  EXPECT_EQ(host.moves, (std::vector<PixelPoint>{{2168, 32}}));
  EXPECT_EQ(host.primary_queries, 1) << "the primary monitor is asked for in every case";

  auto closed = focus_float_toggle(host);
  ASSERT_TRUE(closed.has_value());
  EXPECT_FALSE(*closed);
  EXPECT_FALSE(host.has_window("focus-float"));
}

TEST(FocusFloatToggleTest, FallsBackToThePrimaryMonitor) {
  FakeFloatHost host;
  // The size the window has at scale 1, so that x on kPrimary is 1920 - 340 - 16 = 1564.
  host.size = PixelSize{340, 156};
  host.main_monitor.reset();  // the query failed or found none
  ASSERT_TRUE(focus_float_toggle(host).value());
  EXPECT_EQ(host.moves, (std::vector<PixelPoint>{{1564, 16}}));

  // Here main_monitor still holds kRetina, but without a main window it must not be consulted; the
  // same position as above proves the fallback.
  FakeFloatHost no_main;
  no_main.size = PixelSize{340, 156};
  no_main.windows.erase("main");
  ASSERT_TRUE(focus_float_toggle(no_main).value());
  EXPECT_EQ(no_main.moves, (std::vector<PixelPoint>{{1564, 16}}));
}

TEST(FocusFloatToggleTest, PlacementFailuresAreSwallowedButReportedByPlaceTopRight) {
  struct Case {
    const char* name;
    void (*setup)(FakeFloatHost&);
    std::optional<std::string> place_error;
  };
  const Case cases[] = {
      {"primary unreadable", [](FakeFloatHost& h) { h.primary = fail("no screen"); }, "读取屏幕失败: no screen"},
      {"size unreadable", [](FakeFloatHost& h) { h.size = fail("gone"); }, "读取小窗尺寸失败: gone"},
      {"move refused", [](FakeFloatHost& h) { h.fail_ops["move"] = "busy"; }, "移动小窗失败: busy"},
      {"no monitor at all: success without a move",
       [](FakeFloatHost& h) {
         // Both have to be empty: with either one present there would be a target and therefore a
         // move.
         h.main_monitor.reset();
         h.primary = std::optional<MonitorInfo>{};
       },
       std::nullopt},
  };
  for (const auto& c : cases) {
    FakeFloatHost host;
    c.setup(host);
    // The same host goes through both paths: the toggle still reports an opened window, and the
    // direct call afterwards reveals the error it dropped.
    auto toggled = focus_float_toggle(host);
    ASSERT_TRUE(toggled.has_value()) << c.name;
    EXPECT_TRUE(*toggled) << c.name;
    EXPECT_TRUE(host.moves.empty()) << c.name;
    auto placed = place_top_right(host);
    EXPECT_EQ(placed.has_value(), !c.place_error) << c.name;
    // Both conditions guard the dereferences below, since the EXPECT above does not stop the test
    // when it fails.
    if (c.place_error && !placed) {
      EXPECT_EQ(placed.error().message, *c.place_error) << c.name;
    }
  }
}

TEST(FocusFloatToggleTest, BuildAndCloseFailuresCarryTheirPrefix) {
  FakeFloatHost host;
  host.fail_ops["create"] = "label `focus-float` already exists";
  auto r = focus_float_toggle(host);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().message, "打开专注小窗失败: label `focus-float` already exists");
  // A failed creation leaves no window behind, so the next toggle would try to open again.
  EXPECT_FALSE(host.has_window("focus-float"));

  FakeFloatHost open;
  open.windows["focus-float"] = true;
  open.fail_ops["close"] = "loop gone";
  auto c = focus_float_toggle(open);
  ASSERT_FALSE(c.has_value());
  EXPECT_EQ(c.error().message, "关闭专注小窗失败: loop gone");
  EXPECT_TRUE(open.has_window("focus-float")) << "the window stays";
}

}  // namespace
}  // namespace kavro::focus_float
