/*
 * Decides what a window event does to its window and whether the shell may go on with a close.
 * Events are told apart by window label and kind, and the first matching branch wins; the rest
 * fall through to Allow. Two process-wide variables link separate events: the time of the panel's
 * last auto-hide, and a mark that ties a close to the minimise it causes.
 */
#include "app/window_policy.h"

#include <chrono>

#include "tray/tray_setup.h"

namespace kavro::startup {
namespace {
std::uint64_t g_last_auto_hide_ms = 0;
// "main" was minimised for a close request, which already asked to lock:
// the minimise that follows asks no second time.
bool g_closed_by_minimising = false;
}  // namespace

std::uint64_t monotonic_ms() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  // Raised to at least 1, because 0 in g_last_auto_hide_ms means that no hide has happened.
  return ms <= 0 ? 1 : static_cast<std::uint64_t>(ms);
}

std::uint64_t last_auto_hide_ms() { return g_last_auto_hide_ms; }

void emit_password_lock_request(shell::App& app) { app.emit(kPasswordLockRequest, "null"); }

shell::CloseDecision handle_window_event(shell::App& app, shell::Window& window, const shell::WindowEvent& event,
                                         const StatusItemShown& status_item_shown, PageRecovery* recovery) {
  using shell::WindowEventKind;
  const auto& label = window.label();
  if (event.kind == WindowEventKind::PageEnded) {
    if (recovery) recovery->page_ended(window, event.page_end);
  } else if (label == kTrayPanelLabel && event.kind == WindowEventKind::FocusLost) {
    g_last_auto_hide_ms = monotonic_ms();
    window.hide();
  } else if (label == kMainLabel && event.kind == WindowEventKind::CloseRequested) {
    emit_password_lock_request(app);
    if (status_item_shown && status_item_shown()) {
      window.hide();
    } else {
      // Set before minimize(), so that a Resized event sent during that call already finds it.
      g_closed_by_minimising = true;
      window.minimize();
    }
    // Prevent keeps main alive in both cases; Allow would let the shell destroy it.
    return shell::CloseDecision::Prevent;
  } else if (label == kMainLabel && event.kind == WindowEventKind::Resized) {
    if (window.is_minimized()) {
      if (!g_closed_by_minimising) emit_password_lock_request(app);
      g_closed_by_minimising = false;
    }
  } else if (label == kMainLabel && event.kind == WindowEventKind::FocusGained) {
    g_closed_by_minimising = false;
  }
  return shell::CloseDecision::Allow;
}

void handle_second_instance(shell::App& app) { (void)tray::show_main_window(app); }

}  // namespace kavro::startup
