// Writing the log dump to a file in the user's Downloads folder, flushed to
// disk. Callers hold LOG_LOCK; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "lib/core/error.h"

namespace kavro::logging {

// Writes "virodozid-logs-<now>.txt" (mode 0600) into `downloads_dir`, creating
// the folder when missing, and answers its path. No Downloads folder:
// "unknown path". A failure after the file was created leaves it in place.
Result<std::filesystem::path> export_logs(const std::filesystem::path& log_dir,
                                          const std::optional<std::filesystem::path>& downloads_dir,
                                          std::uint64_t now_ms);

}  // namespace kavro::logging
