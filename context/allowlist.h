// The shell-command allowlist: which "plugin:<group>|<command>" keys a page
// may invoke, by the label of its window. Compiled-in constants and a pure
// check; any thread.
#pragma once

#include <span>
#include <string_view>

namespace kavro::context {

// The windows every granted key is open to.
inline constexpr std::string_view kAllowlistLabels[] = {"debug-storage", "focus-float", "main", "tray-panel"};

// Every granted key, sorted by byte order.
std::span<const std::string_view> allowlist_keys();

// True when a page in window `label` may invoke `key`. Pages not served from
// the embedded catalogue (`local_page` false) may invoke nothing.
bool shell_command_allowed(std::string_view key, std::string_view label, bool local_page);

}  // namespace kavro::context
