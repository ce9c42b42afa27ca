/*
 * Gives the process its single StorageLock and takes the flock on storage.lock that a FolderLock
 * holds until it is destroyed.
 */
#include "lib/store/storage_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "lib/store/file_system.h"

namespace kavro::store {

StorageLock& storage_lock() {
  static StorageLock lock;
  return lock;
}

Result<FolderLock> FolderLock::acquire(FileSystem& fs, const std::filesystem::path& dir, Mode mode) {
  const std::filesystem::path path = dir / "storage.lock";
  const bool exclusive = mode == Mode::Exclusive;
  int fd = -1;
  int err = fs.open_lock_file(path, exclusive, fd);
  if (!exclusive && err == ENOENT) {
    // A shared open gives ENOENT while no lock file exists, so it is retried as exclusive. Only a
    // refused permission or a read-only file system then yields fd -1, which holds nothing.
    err = fs.open_lock_file(path, true, fd);
    if (err == EACCES || err == EROFS || err == EPERM) return FolderLock(-1);
  }
  if (err != 0) return fail(std::string(kBrokenLockMessage) + ": " + os_error_text(err));
  while (::flock(fd, exclusive ? LOCK_EX : LOCK_SH) != 0) {
    if (errno == EINTR) continue;
    // Copied first, because close may overwrite errno.
    err = errno;
    ::close(fd);
    return fail(std::string(kBrokenLockMessage) + ": " + os_error_text(err));
  }
  return FolderLock(fd);
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the flock
}

}  // namespace kavro::store
