#include "storage_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "file_system.h"

namespace kavro::store {

StorageLock& storage_lock() {
  static StorageLock lock;
  return lock;
}

Result<FolderLock> FolderLock::acquire(const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / "storage.lock";
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(std::string(kBrokenLockMessage) + ": " + os_error_text(errno));
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    int err = errno;
    ::close(fd);
    return fail(std::string(kBrokenLockMessage) + ": " + os_error_text(err));
  }
  return FolderLock(fd);
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the flock
}

}  // namespace kavro::store
