/*
 * Decides what counts as a log file, lists such files by age and applies the retention rule.
 * log_files is the base: it filters folder entries by name and type and sorts them oldest first.
 * clean_logs relies on that order, because it treats the front of the list as the surplus.
 */
#include "logging/log_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "lib/core/private_folder.h"
#include "logging/posix_io.h"
#include "logging/system_error.h"
#include "logging/utf8_text.h"

namespace kavro::logging {

namespace {

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

}  // namespace

bool is_log_file_name(std::string_view name) {
  if (!is_valid_utf8(name)) return false;
  if (name == kCurrentLogName) return true;
  return name.starts_with("runtime-") && name.ends_with(".jsonl");
}

Result<void> create_private_directories(const std::filesystem::path& dir) {
  if (int err = create_private_folders(dir)) return fail(system_error_text(err));
  return {};
}

Result<std::filesystem::path> log_directory(const AppPaths& paths) {
  if (paths.log_dir.empty() || !paths.log_dir.is_absolute()) return fail("no log directory");
  if (auto made = create_private_directories(paths.log_dir); !made) return std::unexpected(made.error());
  return paths.log_dir;
}

Result<std::vector<LogFile>> log_files(const std::filesystem::path& dir) {
  std::unique_ptr<DIR, DirCloser> handle(opendir(dir.c_str()));
  if (!handle) return fail(system_error_text(errno));
  // The descriptor belongs to the DIR handle, which closes it; it must not be closed separately.
  const int dir_fd = dirfd(handle.get());
  std::vector<LogFile> files;
  while (true) {
    // readdir returns null both at the end and on error; only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    const dirent* entry = readdir(handle.get());
    if (!entry) {
      if (errno != 0) return fail(system_error_text(errno));
      break;
    }
    const std::string_view name = entry->d_name;
    if (!is_log_file_name(name)) continue;
    struct stat st {};
    // Without AT_SYMLINK_NOFOLLOW a link to a regular file would pass the S_ISREG check below.
    if (fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode)) continue;
    files.push_back({dir / entry->d_name, std::string(name), modified_ms(st), static_cast<std::uint64_t>(st.st_size)});
  }
  std::stable_sort(files.begin(), files.end(),
                   [](const LogFile& a, const LogFile& b) { return a.modified_ms < b.modified_ms; });
  return files;
}

int remove_file(const std::filesystem::path& path) { return unlink(path.c_str()) == 0 ? 0 : errno; }

Result<void> clean_logs(const std::filesystem::path& dir, std::uint64_t now_ms, const FileRemover& remove) {
  auto files = log_files(dir);
  if (!files) return std::unexpected(files.error());
  const std::size_t n = files->size();
  // With 12 files the surplus is 2, so indexes 0 and 1, the oldest, go whatever their age.
  const std::size_t surplus = n > kKeptLogFiles ? n - kKeptLogFiles : 0;
  Result<void> outcome;
  for (std::size_t i = 0; i < n; ++i) {
    const LogFile& file = (*files)[i];
    // A modification time in the future counts as age 0.
    const std::uint64_t age = now_ms > file.modified_ms ? now_ms - file.modified_ms : 0;
    // A file stays only if it meets both conditions; an age of exactly kMaxLogAgeMs still counts
    // as kept.
    if (i >= surplus && age <= kMaxLogAgeMs) continue;
    // The outcome is overwritten only while it is still a success, so the first error survives
    // later ones.
    if (const int err = remove(file.path); err != 0 && outcome) outcome = fail(system_error_text(err));
  }
  return outcome;
}

}  // namespace kavro::logging
