#include "logging/log_writer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>  // renameat2

#include "logging/log_files.h"
#include "logging/posix_io.h"
#include "logging/system_error.h"

namespace kavro::logging {

Result<void> rotate_current_log(const std::filesystem::path& dir, std::uint64_t now_ms) {
  const std::filesystem::path current = dir / kCurrentLogName;
  struct stat st {};
  if (lstat(current.c_str(), &st) != 0) {
    if (errno == ENOENT) return {};
    return fail(system_error_text(errno));
  }
  // Anything but a regular file (a planted link, a folder) is moved aside
  // rather than written through.
  const bool regular = S_ISREG(st.st_mode);
  const bool full = static_cast<std::uint64_t>(st.st_size) >= kRotateBytes;
  const bool other_day = modified_ms(st) / kDayMs != now_ms / kDayMs;
  if (regular && !full && !other_day) return {};
  const std::filesystem::path rotated = dir / ("runtime-" + std::to_string(now_ms) + ".jsonl");
  int moved = renameat2(AT_FDCWD, current.c_str(), AT_FDCWD, rotated.c_str(), RENAME_NOREPLACE);
  if (moved != 0 && errno == EINVAL) {  // a file system without the flag
    struct stat taken {};
    if (lstat(rotated.c_str(), &taken) == 0) errno = EEXIST;
    else moved = std::rename(current.c_str(), rotated.c_str());
  }
  if (moved == 0) return {};
  // A rotation earlier in the same millisecond took the name: keep appending
  // to the active file rather than overwrite that one; the next call rotates.
  if (errno == EEXIST && regular) return {};
  return fail(system_error_text(errno));
}

Result<void> append_log_entries(const std::filesystem::path& dir, std::span<const LogEntry> entries,
                                std::uint64_t now_ms) {
  if (auto rotated = rotate_current_log(dir, now_ms); !rotated) return rotated;
  const std::filesystem::path current = dir / kCurrentLogName;
  UniqueFd file(::open(current.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file) return fail(system_error_text(errno));
  const std::size_t count = std::min(entries.size(), kMaxEntriesPerCall);
  for (std::size_t i = 0; i < count; ++i) {
    if (auto written = write_all(file.get(), log_line(entries[i])); !written) return written;
  }
  return file.close();
}

}  // namespace kavro::logging
