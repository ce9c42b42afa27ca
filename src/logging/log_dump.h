// The dump of all log files that support receives: a header line naming the
// build, then each log file, oldest first, under a "--- name ---" line.
// Callers hold LOG_LOCK; any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "lib/core/error.h"

namespace kavro::logging {

// "卡沃zu 1.20.2 | linux | x86_64\n"
std::string dump_header();

using DumpSink = std::function<Result<void>(std::string_view)>;

// Feeds the dump to `sink` piece by piece; stops at the first failure.
Result<void> write_dump(const std::filesystem::path& log_dir, const DumpSink& sink);

// The whole dump in memory.
Result<std::string> build_dump(const std::filesystem::path& log_dir);

}  // namespace kavro::logging
