/*
 * Opens or closes the floating window and positions it, reaching windows and monitors only through
 * FloatHost. The toggle creates the window before placing it, because the position depends on the
 * outer width measured on the existing window. Failures gain a prefix naming the step that failed.
 */
#include "focus_float/focus_float.h"

#include <algorithm>
#include <limits>

namespace kavro::focus_float {
namespace {

std::int32_t saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

PixelPoint top_right_position(const MonitorInfo& monitor, std::int32_t window_width) {
  // The sums are done in 64 bits and clamped only at the end, so extreme coordinates cannot
  // overflow. At scale 1.5 the margin is 24, and a 510 wide window on a 1920 wide monitor at 0
  // lands at 1920 - 510 - 24 = 1386.
  const std::int64_t margin = tray::round_to_i32(monitor.scale * 16.0);
  const std::int64_t mx = monitor.frame.x;
  std::int64_t x = mx + monitor.frame.width - window_width - margin;
  if (x < mx) x = mx;
  return {saturate(x), saturate(monitor.frame.y + margin)};
}

Result<void> place_top_right(FloatHost& host) {
  std::optional<MonitorInfo> main_monitor;
  if (host.has_window(kMainLabel)) main_monitor = host.current_monitor(kMainLabel);
  // Queried even when the main window's monitor is known, so an error here prevents the move in
  // either case.
  auto primary = host.primary_monitor();
  if (!primary) return fail("读取屏幕失败: " + primary.error().message);
  std::optional<MonitorInfo> target = main_monitor ? main_monitor : *primary;
  if (!target) return {};
  auto size = host.outer_size(kFloatLabel);
  if (!size) return fail("读取小窗尺寸失败: " + size.error().message);
  auto moved = host.move(kFloatLabel, top_right_position(*target, size->width));
  if (!moved) return fail("移动小窗失败: " + moved.error().message);
  return {};
}

Result<bool> focus_float_toggle(FloatHost& host) {
  if (host.has_window(kFloatLabel)) {
    if (auto closed = host.close(kFloatLabel); !closed) return fail("关闭专注小窗失败: " + closed.error().message);
    return false;
  }
  if (auto created = host.create(FloatWindowSpec{}); !created)
    return fail("打开专注小窗失败: " + created.error().message);
  (void)place_top_right(host);
  return true;
}

}  // namespace kavro::focus_float
