// The log folder and its files: which entries count as log files, their
// order, and the retention rule. Links are never followed: a planted link is
// not a log file. Callers hold LOG_LOCK for changes; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/core/app_paths.h"
#include "lib/core/error.h"

namespace kavro::logging {

inline constexpr std::string_view kCurrentLogName = "current.jsonl";
inline constexpr std::uint64_t kMaxLogAgeMs = 604'800'000;  // 7 days
inline constexpr std::size_t kKeptLogFiles = 10;

struct LogFile {
  std::filesystem::path path;
  std::string name;
  std::uint64_t modified_ms = 0;  // the epoch when before it
  std::uint64_t size = 0;
};

// "current.jsonl", or "runtime-" … ".jsonl", in valid UTF-8.
bool is_log_file_name(std::string_view name);

// Creates every missing folder of `dir` with mode 0700.
Result<void> create_private_directories(const std::filesystem::path& dir);

// The log folder, created when missing.
Result<std::filesystem::path> log_directory(const AppPaths& paths);

// The regular files of `dir` with log-file names, oldest modification first
// (stable). Entries that cannot be examined are skipped.
Result<std::vector<LogFile>> log_files(const std::filesystem::path& dir);

// Removes one file; answers 0 or an errno value. Replaceable in tests.
using FileRemover = std::function<int(const std::filesystem::path&)>;
int remove_file(const std::filesystem::path& path);

// Keeps the newest ten log files that are at most seven days old and removes
// the rest. A file that cannot be removed does not stop the walk; the first
// such failure is answered after every other file has had its turn.
Result<void> clean_logs(const std::filesystem::path& dir, std::uint64_t now_ms,
                        const FileRemover& remove = remove_file);

}  // namespace kavro::logging
