// Names and GVariant types of the user messages between the web extension
// (webext/bulk_extension.cpp) and the views (gtk_window.cpp); docs/ipc.md
// describes the exchange. Constants only.
#pragma once

#include <cstddef>

namespace kavro::shell::gtk::wire {

// Web process to view: (secret, command, fd index or -1, inline argument bytes).
inline constexpr const char* kCall = "kavro-ipc";
inline constexpr const char* kCallType = "(sshay)";
// View to web process: (fd index or -1, inline envelope bytes).
inline constexpr const char* kReply = "kavro-ipc-reply";
inline constexpr const char* kReplyType = "(hay)";
// View to web process: (reason).
inline constexpr const char* kError = "kavro-ipc-error";
inline constexpr const char* kErrorType = "(s)";

// Bytes from this size on travel in a sealed memory file instead of inline.
inline constexpr std::size_t kInlineLimit = 64 * 1024;

// The page global the extension installs for the bridge, which removes it
// before any page script runs.
inline constexpr const char* kNativeName = "__kavro_bulk__";

}  // namespace kavro::shell::gtk::wire
