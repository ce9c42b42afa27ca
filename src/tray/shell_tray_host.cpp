/*
 * Each window call looks its label up in the shell's App, turns a missing window into an error and
 * otherwise forwards to the window found. The shell works in logical pixels and the tray in
 * physical ones, so sizes and monitors are multiplied by a scale on the way out and positions
 * divided by it on the way in. No window pointer is kept between calls, so a window destroyed in
 * between is reported as not found.
 */
#include "tray/shell_tray_host.h"

namespace kavro::tray {

MonitorInfo to_physical(const shell::Monitor& m) {
  // A scale of zero or less becomes 1, and that same value is stored in the result, so place_panel
  // gets a positive monitor scale.
  const double s = m.scale_factor > 0 ? m.scale_factor : 1.0;
  auto px = [s](int v) { return round_to_i32(v * s); };
  return {{px(m.position.x), px(m.position.y), px(m.size.width), px(m.size.height)},
          {px(m.work_position.x), px(m.work_position.y), px(m.work_size.width), px(m.work_size.height)},
          s};
}

// The App is held by reference and must outlive the host. The monitor source may be empty;
// monitors() then falls back.
ShellTrayHost::ShellTrayHost(shell::App& app, MonitorSource monitors) : app_(app), monitors_(std::move(monitors)) {}

// On success the pointer is never null, so callers test only the Result.
Result<shell::Window*> ShellTrayHost::window(std::string_view label) {
  shell::Window* w = app_.find_window(label);
  if (!w) return fail("window not found: " + std::string(label));
  return w;
}

bool ShellTrayHost::has_window(std::string_view label) { return app_.find_window(label) != nullptr; }

Result<bool> ShellTrayHost::is_visible(std::string_view label) {
  auto w = window(label);
  if (!w) return std::unexpected(w.error());
  return (*w)->is_visible();
}

Result<void> ShellTrayHost::show(std::string_view label) {
  auto w = window(label);
  if (!w) return std::unexpected(w.error());
  (*w)->show();
  return {};
}

Result<void> ShellTrayHost::hide(std::string_view label) {
  auto w = window(label);
  if (!w) return std::unexpected(w.error());
  (*w)->hide();
  return {};
}

// The shell's set_focus raises, unminimises and focuses in one step.
Result<void> ShellTrayHost::unminimize(std::string_view label) {
  // Only checks that the window exists; the window itself is restored by a later focus().
  auto w = window(label);
  if (!w) return std::unexpected(w.error());
  return {};
}

Result<void> ShellTrayHost::focus(std::string_view label) {
  auto w = window(label);
  if (!w) return std::unexpected(w.error());
  (*w)->set_focus();
  return {};
}

Result<double> ShellTrayHost::scale_factor(std::string_view label) {
  auto w = window(label);
  if (!w) return std::unexpected(w.error());
  return (*w)->scale_factor();
}

Result<PixelSize> ShellTrayHost::outer_size(std::string_view label) {
  auto w = window(label);
  if (!w) return std::unexpected(w.error());
  const double s = (*w)->scale_factor();
  shell::Size size = (*w)->outer_size();
  return PixelSize{round_to_i32(size.width * s), round_to_i32(size.height * s)};
}

Result<void> ShellTrayHost::move(std::string_view label, PixelPoint p) {
  auto w = window(label);
  if (!w) return std::unexpected(w.error());
  // Physical to logical: x = 1682 at scale 2 becomes 841, and an odd 1683 gives 841.5, rounded to
  // 842.
  const double s = (*w)->scale_factor() > 0 ? (*w)->scale_factor() : 1.0;
  (*w)->set_position({round_to_i32(p.x / s), round_to_i32(p.y / s)});
  return {};
}

Result<std::vector<MonitorInfo>> ShellTrayHost::monitors() {
  // An empty std::function tests false; the list then holds just the primary monitor.
  if (monitors_) return monitors_();
  auto primary = primary_monitor();
  if (!primary) return fail("no monitors");
  return std::vector<MonitorInfo>{*primary};
}

std::optional<MonitorInfo> ShellTrayHost::primary_monitor() {
  auto m = app_.primary_monitor();
  if (!m) return std::nullopt;
  return to_physical(*m);
}

Result<void> ShellTrayHost::emit(std::string_view event, std::string_view payload_json) {
  app_.emit(event, payload_json);
  return {};
}

void ShellTrayHost::request_exit(int code) { app_.exit(code); }

}  // namespace kavro::tray
