// STORAGE_LOCK and its companion across processes. StorageLock serialises
// the storage commands of one process and turns broken once a holder fails
// abnormally; FolderLock is an advisory lock on "storage.lock" in the data
// folder, so a second process (single instance failed) cannot interleave a
// read-modify-write. Any thread.
#pragma once

#include <filesystem>
#include <mutex>
#include <string_view>

#include "lib/core/error.h"

namespace kavro::store {

inline constexpr std::string_view kBrokenLockMessage = "本地存储锁不可用";

class StorageLock {
 public:
  // Runs `body` holding the lock. Fails with kBrokenLockMessage when the
  // lock is broken; an exception out of `body` breaks it.
  template <class T, class Body>
  Result<T> run(Body&& body) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (broken_) return fail(std::string(kBrokenLockMessage));
    try {
      return body();
    } catch (...) {
      broken_ = true;
      return fail(std::string(kBrokenLockMessage));
    }
  }
  bool broken() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return broken_;
  }

 private:
  mutable std::mutex mutex_;
  bool broken_ = false;
};

// The lock of this process's storage commands.
StorageLock& storage_lock();

class FileSystem;

// Holds a flock on <dir>/storage.lock until destroyed: exclusive for
// writes, shared for reads. A read in a folder where the lock file cannot
// be created (a read-only folder) goes ahead without one: nobody can write
// there either.
class FolderLock {
 public:
  enum class Mode { Shared, Exclusive };
  static Result<FolderLock> acquire(FileSystem& fs, const std::filesystem::path& dir, Mode mode);
  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderLock& operator=(FolderLock&&) = delete;
  FolderLock(const FolderLock&) = delete;
  ~FolderLock();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace kavro::store
