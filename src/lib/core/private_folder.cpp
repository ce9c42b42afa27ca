/*
 * Creates folders for the owner alone and tightens what they already hold. make_private_folder
 * first creates the path, then changes the folder itself, then walks its contents, with tighten
 * deciding the mode of each entry.
 */
#include "lib/core/private_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace kavro {

namespace {

// Changes the mode of a folder or regular file, never through a link.
int tighten(const std::filesystem::path& path, mode_t folder_mode, mode_t file_mode) {
  // lstat describes a link itself, so a link matches neither type below and is left alone.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno;
  mode_t wanted;
  if (S_ISDIR(st.st_mode)) wanted = folder_mode;
  else if (S_ISREG(st.st_mode)) wanted = file_mode;
  else return 0;
  if ((st.st_mode & 07777) == wanted) return 0;
  return ::chmod(path.c_str(), wanted) == 0 ? 0 : errno;
}

}  // namespace

int create_private_folders(const std::filesystem::path& dir) {
  std::filesystem::path partial;
  for (const auto& part : dir) {
    partial /= part;
    // The root needs no mkdir, and a trailing slash yields an empty last part.
    if (part == "/" || part.empty()) continue;
    if (::mkdir(partial.c_str(), 0700) == 0) continue;
    // Saved at once, because the stat call below may overwrite errno.
    const int err = errno;
    struct stat st {};
    // stat follows links, so a link to a folder is accepted as a parent.
    if (err == EEXIST && ::stat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    return err == EEXIST ? ENOTDIR : err;
  }
  return 0;
}

int make_folder_private(const std::filesystem::path& dir) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  return S_ISDIR(st.st_mode) ? tighten(dir, 0700, 0600) : 0;
}

int make_private_folder(const std::filesystem::path& dir) {
  if (int err = create_private_folders(dir)) return err;
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  int first = tighten(dir, 0700, 0600);
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(dir, std::filesystem::directory_options::skip_permission_denied, ec);
  if (ec) return first ? first : ec.value();
  for (const std::filesystem::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) {
      if (!first) first = ec.value();
      break;
    }
    // A folder is tightened before the iterator moves on into it, so one that lacked owner access
    // can be entered.
    if (int err = tighten(it->path(), 0700, 0600); err && !first) first = err;
  }
  return first;
}

}  // namespace kavro
