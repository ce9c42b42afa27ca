/*
 * Carries out the window operations behind the focus window's toggle on the shell's App, and
 * answers the command that starts it. Methods that take a label look the window up afresh on each
 * call and keep no pointer, so a window that has gone yields false, nullopt or an error. Sizes and
 * positions are converted here between the shell's units and physical pixels, through the window's
 * scale factor.
 */
#include "focus_float/shell_float_host.h"

#include "tray/shell_tray_host.h"

namespace kavro::focus_float {

bool ShellFloatHost::has_window(std::string_view label) { return app_.find_window(label) != nullptr; }

Result<void> ShellFloatHost::close(std::string_view label) {
  shell::Window* w = app_.find_window(label);
  if (!w) return fail("window not found: " + std::string(label));
  w->close();
  return {};
}

shell::WindowSpec float_window_spec(const FloatWindowSpec& window_spec) {
  return shell::WindowSpec{
      .label = window_spec.label,
      .url = window_spec.url,
      .title = window_spec.title,
      .size = {window_spec.width, window_spec.height},
      .min_size = std::nullopt,
      .center = false,
      .resizable = window_spec.resizable,
      .focused = window_spec.focused,
      .visible = window_spec.visible,
      .transparent = window_spec.transparent,
      .decorations = window_spec.decorations,
      .always_on_top = window_spec.always_on_top,
      .skip_taskbar = false,
  };
}

Result<void> ShellFloatHost::create(const FloatWindowSpec& window_spec) {
  auto created = app_.create_window(float_window_spec(window_spec));
  if (!created) return std::unexpected(created.error());
  return {};
}

std::optional<MonitorInfo> ShellFloatHost::current_monitor(std::string_view label) {
  shell::Window* w = app_.find_window(label);
  if (!w) return std::nullopt;
  auto m = w->current_monitor();
  if (!m) return std::nullopt;
  return tray::to_physical(*m);
}

// Having no primary monitor is a success holding an empty optional, not an error.
Result<std::optional<MonitorInfo>> ShellFloatHost::primary_monitor() {
  auto m = app_.primary_monitor();
  if (!m) return std::optional<MonitorInfo>{};
  return std::optional<MonitorInfo>(tray::to_physical(*m));
}

Result<PixelSize> ShellFloatHost::outer_size(std::string_view label) {
  shell::Window* w = app_.find_window(label);
  if (!w) return fail("window not found: " + std::string(label));
  const double s = w->scale_factor();
  shell::Size size = w->outer_size();
  // At scale 1.5 a window of 340 x 156 shell units gives 510 x 234 pixels.
  return PixelSize{tray::round_to_i32(size.width * s), tray::round_to_i32(size.height * s)};
}

Result<void> ShellFloatHost::move(std::string_view label, PixelPoint p) {
  shell::Window* w = app_.find_window(label);
  if (!w) return fail("window not found: " + std::string(label));
  // A scale of zero or less cannot be divided by and counts as 1. At scale 2, pixel x 3128 becomes
  // position 1564.
  const double s = w->scale_factor() > 0 ? w->scale_factor() : 1.0;
  w->set_position({tray::round_to_i32(p.x / s), tray::round_to_i32(p.y / s)});
  return {};
}

CommandReply focus_float_toggle_command(std::string_view) {
  shell::App* app = shell::current_app();
  if (!app) return CommandReply::failure("打开专注小窗失败: 应用尚未启动");
  // This stays the answer when the task never runs. The task writes to it by reference, which
  // relies on run_on_main waiting.
  Result<bool> toggled = fail("打开专注小窗失败: the program is quitting");
  shell::run_on_main(*app, [&] {
    ShellFloatHost host(*app);
    toggled = focus_float_toggle(host);
  });
  if (!toggled) return CommandReply::failure(toggled.error().message);
  return CommandReply::value(*toggled ? "true" : "false");
}

}  // namespace kavro::focus_float
