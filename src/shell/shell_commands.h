// The shell's own commands ("plugin:<group>|<command>"): windows, events,
// webview zoom, process exit and restart. Every call is checked against the
// allowlist for the calling window's label first. Main thread only.
#pragma once

#include <string_view>

#include "lib/core/command.h"
#include "shell/shell.h"

namespace kavro::shell {

// Runs one shell command for a page in `caller`. `local_page` is false for
// pages not served from the embedded catalogue (they may call nothing).
CommandReply run_shell_command(App& app, Window& caller, bool local_page, std::string_view key,
                               std::string_view args_json);

// Window-scoped notifications a page may listen for.
inline constexpr std::string_view kMovedEvent = "kavro://moved";                 // {x, y}
inline constexpr std::string_view kFocusChangedEvent = "kavro://focus-changed";  // true or false

}  // namespace kavro::shell
