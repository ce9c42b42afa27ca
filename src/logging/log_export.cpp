/*
 * Writes the dump of the log folder to a time-stamped text file and reports success only once data
 * and name are on disk. The order is fixed: create the folder, open the file, stream the dump
 * through write_all, sync, close, then sync the folder. The first failing step ends the export
 * with its error.
 */
#include "logging/log_export.h"

#include <fcntl.h>

#include <cerrno>

#include "logging/log_dump.h"
#include "logging/log_files.h"
#include "logging/posix_io.h"
#include "logging/system_error.h"

namespace kavro::logging {

Result<std::filesystem::path> export_logs(const std::filesystem::path& log_dir,
                                          const std::optional<std::filesystem::path>& downloads_dir,
                                          std::uint64_t now_ms) {
  if (!downloads_dir || downloads_dir->empty()) return fail("unknown path");
  if (auto made = create_private_directories(*downloads_dir); !made) return std::unexpected(made.error());
  const std::filesystem::path target = *downloads_dir / ("virodozid-logs-" + std::to_string(now_ms) + ".txt");
  // O_NOFOLLOW makes the open fail if the target name is a symbolic link. A second export with the
  // same now_ms truncates the earlier file.
  UniqueFd file(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file) return fail(system_error_text(errno));
  auto written = write_dump(log_dir, [&](std::string_view bytes) { return write_all(file.get(), bytes); });
  if (!written) return std::unexpected(written.error());
  if (auto synced = sync_fd(file.get()); !synced) return std::unexpected(synced.error());
  // Closed explicitly so that a close error reaches the caller.
  if (auto closed = file.close(); !closed) return std::unexpected(closed.error());
  // The new name must survive a crash too.
  UniqueFd folder(::open(downloads_dir->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return fail(system_error_text(errno));
  if (auto synced = sync_fd(folder.get()); !synced) return std::unexpected(synced.error());
  return target;
}

}  // namespace kavro::logging
