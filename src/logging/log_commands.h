// The IPC commands of the log files: logs_append, logs_recent_bytes and
// logs_export. Each takes LOG_LOCK for its whole run. Called by the
// dispatcher on the main thread (any thread is safe).
#pragma once

#include <string>
#include <string_view>

#include "lib/core/app_paths.h"
#include "lib/core/command.h"
#include "logging/file_revealer.h"
#include "logging/log_clock.h"
#include "logging/log_files.h"

namespace kavro::logging {

// What the commands use of the outside world; tests replace parts of it.
struct LogEnvironment {
  Clock clock = now_ms;
  FileRemover remove = remove_file;
  FileRevealer reveal = reveal_file;
};

// {"entries": [LogEntry, …]} -> null. Writes the first 100 entries.
CommandReply logs_append(const AppPaths& paths, std::string_view args_json, const LogEnvironment& env = {});

// One line of the host's own, stamped now, as logs_append writes the page's.
Result<void> log_host_event(const AppPaths& paths, std::string level, std::string tag, std::string message,
                            const LogEnvironment& env = {});

// -> the dump as an array of byte values.
CommandReply logs_recent_bytes(const AppPaths& paths, const LogEnvironment& env = {});

// -> "日志已导出至 <path>，可将文件分享出去"; the file is then revealed.
CommandReply logs_export(const AppPaths& paths, const LogEnvironment& env = {});

}  // namespace kavro::logging
