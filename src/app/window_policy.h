// The window policy of the host: "main" is only ever hidden and asks every
// window to lock; "tray-panel" hides itself when it loses focus and records
// when. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "app/page_recovery.h"
#include "shell/shell.h"

namespace kavro::startup {

inline constexpr std::string_view kMainLabel = "main";
inline constexpr std::string_view kTrayPanelLabel = "tray-panel";
inline constexpr std::string_view kPasswordLockRequest = "kavro-password-lock-request";

// Milliseconds on the monotonic clock (never 0 once the system is up): the
// auto-hide time must not move when the wall clock is set.
std::uint64_t monotonic_ms();

// When "tray-panel" was last hidden for losing focus, in monotonic_ms (0:
// never). The status item compares it with monotonic_ms() to ignore a click
// that arrives within 250 ms of such a hide.
std::uint64_t last_auto_hide_ms();

// Whether some tray shows the status item now (through which a hidden main
// window comes back).
using StatusItemShown = std::function<bool()>;

// The one window-event handler. Closing "main" hides it while a tray shows
// the status item; with none it minimises "main" instead, so the user keeps
// a way back through the task bar. A page that ended goes to `recovery`.
shell::CloseDecision handle_window_event(shell::App& app, shell::Window& window, const shell::WindowEvent& event,
                                         const StatusItemShown& status_item_shown, PageRecovery* recovery = nullptr);

// "kavro-password-lock-request" with a null payload to every window.
void emit_password_lock_request(shell::App& app);

// A later launch of the program: "main" comes forward; the new launch's
// arguments are not used.
void handle_second_instance(shell::App& app);

}  // namespace kavro::startup
