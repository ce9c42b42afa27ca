/*
 * A table of inputs is run through place_panel and compared with hand-computed positions, while
 * two smaller tests cover the rounding limits and the guard that blocks reopening. Monitors,
 * scales and times are all passed in as plain values, so nothing here needs a display or waits for
 * a clock. Each row states the complete input, so rows do not depend on one another.
 */
#include "tray/panel_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tray/panel_show_guard.h"

namespace kavro::tray {
namespace {

// The 2880 x 1800 monitor at scale 2 with a 50 px top bar.
const MonitorInfo kRetina{{0, 0, 2880, 1800}, {0, 50, 2880, 1750}, 2.0};
// A 1920 x 1080 monitor with a 40 px panel at the bottom.
const MonitorInfo kBottomBar{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0};
// A second monitor right of kBottomBar with a 40 px bar at its bottom.
const MonitorInfo kRight{{1920, 0, 2560, 1440}, {1920, 0, 2560, 1400}, 1.0};

// One row: the inputs of place_panel and the position it must return. An expected value of none
// means the panel must not be moved; name is printed when a check fails.
struct Case {
  const char* name;
  std::optional<IconRect> icon;
  double scale;
  std::optional<PixelSize> panel;
  std::optional<std::vector<MonitorInfo>> monitors;
  std::optional<MonitorInfo> primary;
  std::optional<PixelPoint> expected;
};

TEST(PanelPlacementTest, Table) {
  // First row: the icon's centre is 2000 + 22 = 2022, so x = 2022 - 680 / 2 = 1682 and y = 0 + 48
  // + 6 = 54. Bottom panel row: the centre y of 1060 is in the lower half, so y = 1045 - 580 - 6 =
  // 459, which the clamp lowers to 1040 - 580 - 6 = 454. Inverted bounds row: the highest x would
  // be 800 - 1000 - 8 = -208, below the lowest of 8, so x stays at 110 - 500 = -390.
  const Case cases[] = {
      {"worked example: centred, 6 px below the icon", IconRect{2000, 0, 44, 48}, 2.0, PixelSize{680, 1160},
       std::vector{kRetina}, std::nullopt, PixelPoint{1682, 54}},
      {"near the right edge: x clamped 8 px inside", IconRect{2800, 0, 44, 48}, 2.0, PixelSize{680, 1160},
       std::vector{kRetina}, std::nullopt, PixelPoint{2192, 54}},
      {"near the left edge: x clamped to work area + 8", IconRect{0, 0, 44, 48}, 2.0, PixelSize{680, 1160},
       std::vector{kRetina}, std::nullopt, PixelPoint{8, 54}},
      {"logical icon rectangle is scaled by the panel's factor", IconRect{1000, 0, 22, 24, true}, 2.0,
       PixelSize{680, 1160}, std::vector{kRetina}, std::nullopt, PixelPoint{1682, 54}},
      {"panel at scale 1 converted to a scale-2 monitor", IconRect{2000, 0, 44, 48}, 1.0, PixelSize{340, 580},
       std::vector{kRetina}, std::nullopt, PixelPoint{1682, 54}},
      {"bottom panel: placed above the icon, clamped to the work area", IconRect{1800, 1045, 24, 30}, 1.0,
       PixelSize{340, 580}, std::vector{kBottomBar}, std::nullopt, PixelPoint{1572, 454}},
      {"bottom panel with room: 6 px above the icon", IconRect{900, 800, 24, 30}, 1.0, PixelSize{340, 200},
       std::vector{kBottomBar}, std::nullopt, PixelPoint{742, 594}},
      {"second monitor: its own work area bounds x", IconRect{4450, 0, 24, 24}, 1.0, PixelSize{340, 580},
       std::vector{kBottomBar, kRight}, std::nullopt, PixelPoint{4132, 30}},
      {"centre on a monitor's right edge belongs to the next one", IconRect{1908, 0, 24, 24}, 1.0,
       PixelSize{340, 580}, std::vector{kBottomBar, kRight}, std::nullopt, PixelPoint{1928, 30}},
      {"centre on no monitor: under the icon, no clamping", IconRect{5000, 10, 20, 20}, 1.0, PixelSize{340, 580},
       std::vector{kBottomBar}, std::nullopt, PixelPoint{4840, 36}},
      {"monitor list unreadable: same as no monitor", IconRect{-300, 0, 1, 20}, 1.0, PixelSize{100, 100},
       std::nullopt, std::nullopt, PixelPoint{-350, 26}},  // -349.5 rounds away from zero
      {"inverted bounds: panel larger than the work area is left unclamped", IconRect{100, 0, 20, 20}, 1.0,
       PixelSize{1000, 700}, std::vector{MonitorInfo{{0, 0, 800, 600}, {0, 0, 800, 600}, 1.0}}, std::nullopt,
       PixelPoint{-390, 26}},
      {"panel size unreadable: not moved", IconRect{2000, 0, 44, 48}, 2.0, std::nullopt, std::vector{kRetina},
       std::nullopt, std::nullopt},
      {"no icon rectangle: top right of the primary work area", std::nullopt, 1.0, PixelSize{340, 580},
       std::vector{kBottomBar, kRight}, MonitorInfo{{0, 0, 1920, 1080}, {0, 27, 1920, 1053}, 1.0},
       PixelPoint{1572, 33}},
      {"no icon rectangle, no primary: first monitor, scaled", std::nullopt, 1.0, PixelSize{340, 580},
       std::vector{kRetina}, std::nullopt, PixelPoint{2192, 56}},
      {"no icon rectangle and no monitors: not moved", std::nullopt, 1.0, PixelSize{340, 580}, std::nullopt,
       std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // Aggregate initialisation goes by position, so this list must follow the field order of
    // PanelPlacementInput.
    PanelPlacementInput in{c.icon, c.scale, c.panel, c.monitors, c.primary};
    auto got = place_panel(in);
    // ASSERT ends the whole test on a mismatch, which also guarantees that expected holds a value
    // when it is read below.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (got) {
      EXPECT_EQ(got->x, c.expected->x) << c.name;
      EXPECT_EQ(got->y, c.expected->y) << c.name;
    }
  }
}

// Covers halves on both sides of zero, NaN, and values beyond int32, which must saturate because
// converting them directly would be undefined behaviour.
TEST(PanelPlacementTest, RoundToI32) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double in;
    std::int32_t out;
  } cases[] = {{0.5, 1},        {-0.5, -1},      {1.4999, 1},         {2.5, 3},
               {-2.5, -3},      {std::nan(""), 0}, {1e12, INT32_MAX}, {-1e12, INT32_MIN},
               {inf, INT32_MAX}, {-inf, INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(round_to_i32(c.in), c.out) << c.in;
}

// The guard blocks while less than 250 ms have passed: at 10'249 the difference is 249 and the
// show is refused, at 10'250 it is 250 and the show is allowed.
TEST(PanelShowGuardTest, BlocksFor250MsAfterAnAutoHide) {
  PanelShowGuard guard;
  EXPECT_TRUE(guard.allows_show(0)) << "no auto-hide yet";
  guard.record_auto_hide(10'000);
  EXPECT_FALSE(guard.allows_show(10'000));
  EXPECT_FALSE(guard.allows_show(10'249));
  EXPECT_TRUE(guard.allows_show(10'250));
  // The times are unsigned, so a plain 9'000 - 10'000 would wrap to a huge value and let the panel
  // open; the guard takes 0 instead.
  EXPECT_FALSE(guard.allows_show(9'000)) << "a clock behind the hide counts as no time passed";
}

}  // namespace
}  // namespace kavro::tray
