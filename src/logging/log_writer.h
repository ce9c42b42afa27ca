// Appending a batch to the active log file, rotating it first by size and by
// UTC day. Callers hold LOG_LOCK; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "lib/core/error.h"
#include "logging/log_entry.h"

namespace kavro::logging {

inline constexpr std::uint64_t kRotateBytes = 2'097'152;  // 2 MiB
inline constexpr std::uint64_t kDayMs = 86'400'000;
inline constexpr std::size_t kMaxEntriesPerCall = 100;

// Renames "current.jsonl" to "runtime-<now>.jsonl" when it has reached 2 MiB,
// was last modified on an earlier (or later) UTC day, or is not a regular file.
// Never replaces an existing rotated file.
Result<void> rotate_current_log(const std::filesystem::path& dir, std::uint64_t now_ms);

// Rotates, then writes the first 100 entries to "current.jsonl" (mode 0600).
// Lines written before a failure stay.
Result<void> append_log_entries(const std::filesystem::path& dir, std::span<const LogEntry> entries,
                                std::uint64_t now_ms);

}  // namespace kavro::logging
