// One record of the web application's log and its line in a log file:
// compact JSON, keys in byte order, texts cut by code points. Pure; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kavro::logging {

struct LogEntry {
  std::uint64_t at = 0;  // ms since the Unix epoch
  std::string level;
  std::string tag;
  std::string message;
};

inline constexpr std::size_t kMaxLevelChars = 8;
inline constexpr std::size_t kMaxMessageChars = 8000;
inline constexpr std::size_t kMaxTagChars = 80;

// {"at":…,"level":…,"message":…,"tag":…} and a line feed. Texts must be
// valid UTF-8 (the argument reader guarantees it).
std::string log_line(const LogEntry& entry);

}  // namespace kavro::logging
