/*
 * Turns window events into hiding and lock requests. Losing focus hides the tray panel and records
 * the time; closing the main window is prevented and becomes a lock request plus a hide, and
 * minimizing it requests a lock too.
 */
#include "window_policy.h"

#include <chrono>

namespace kavro::startup {
namespace {
// Zero means no auto-hide yet; monotonic_ms returns at least 1, so a recorded time can't be
// mistaken for it.
std::uint64_t g_last_auto_hide_ms = 0;
}

std::uint64_t monotonic_ms() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return ms <= 0 ? 1 : static_cast<std::uint64_t>(ms);
}

std::uint64_t last_auto_hide_ms() { return g_last_auto_hide_ms; }

void emit_password_lock_request(shell::App& app) { app.emit(kPasswordLockRequest, "null"); }

shell::CloseDecision handle_window_event(shell::App& app, shell::Window& window, const shell::WindowEvent& event) {
  using shell::WindowEventKind;
  const auto& label = window.label();
  if (label == kTrayPanelLabel && event.kind == WindowEventKind::FocusLost) {
    g_last_auto_hide_ms = monotonic_ms();
    window.hide();
  } else if (label == kMainLabel && event.kind == WindowEventKind::CloseRequested) {
    emit_password_lock_request(app);
    window.hide();
    return shell::CloseDecision::Prevent;
  } else if (label == kMainLabel && event.kind == WindowEventKind::Resized) {
    if (window.is_minimized()) emit_password_lock_request(app);
  }
  return shell::CloseDecision::Allow;
}

bool show_main_window(shell::App& app) {
  // The panel is hidden even when there is no main window and the result is false.
  if (auto* panel = app.find_window(kTrayPanelLabel)) panel->hide();
  auto* main = app.find_window(kMainLabel);
  if (!main) return false;
  main->show();
  main->set_focus();
  return true;
}

}  // namespace kavro::startup
