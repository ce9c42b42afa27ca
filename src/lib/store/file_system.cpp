/*
 * Implements the store's file operations directly on POSIX calls. Most methods return 0 or an
 * errno value, while hold answers with null on failure. Interrupted opens, reads, writes and
 * fsyncs are repeated, but a close is not. Descriptors are opened close-on-exec, so programs
 * started later don't inherit them.
 */
#include "lib/store/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <system_error>
#include <thread>

#include "lib/core/private_folder.h"

namespace kavro::store {
namespace {

int close_retry(int fd) {
  // Linux releases the descriptor even when close reports EINTR; never retry.
  return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

int fsync_retry(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

class PosixWritableFile final : public WritableFile {
 public:
  explicit PosixWritableFile(int fd) : fd_(fd) {}
  PosixWritableFile(const PosixWritableFile&) = delete;
  PosixWritableFile& operator=(const PosixWritableFile&) = delete;
  ~PosixWritableFile() override { close(); }

  // A write may accept only part of the bytes: if 4 of 10 are taken, the loop goes on with the
  // remaining 6. After an error, the earlier part may already be in the file.
  int append(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
  }
  int sync() override { return fsync_retry(fd_); }
  int close() override {
    if (fd_ < 0) return 0;
    int fd = fd_;
    // Cleared before closing, so the destructor does nothing after an explicit close and can't
    // close a number the system has since given to another file.
    fd_ = -1;
    return close_retry(fd);
  }

 private:
  int fd_;
};

// The replaced file's blocks are freed when its last descriptor goes, which
// for a large file takes milliseconds of file-system work nobody needs to
// wait for; that last close happens on another thread.
class PosixHeldFile final : public HeldFile {
 public:
  explicit PosixHeldFile(int fd) : fd_(fd) {}
  PosixHeldFile(const PosixHeldFile&) = delete;
  PosixHeldFile& operator=(const PosixHeldFile&) = delete;
  ~PosixHeldFile() override {
    constexpr off_t kLarge = off_t{1} << 20;
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= kLarge) {
      // std::thread throws system_error when no thread can be started; control then falls through
      // to the close on this thread. The lambda copies the descriptor because this object is gone
      // by the time it runs.
      try {
        std::thread([fd = fd_] { close_retry(fd); }).detach();
        return;
      } catch (const std::system_error&) {
      }
    }
    close_retry(fd_);
  }

 private:
  int fd_;
};

}  // namespace

// On success the caller owns fd. Without writable, a missing file is not created and gives ENOENT.
int FileSystem::open_lock_file(const std::filesystem::path& path, bool writable, int& fd) {
  const int flags = writable ? O_RDWR | O_CREAT | O_CLOEXEC : O_RDONLY | O_CLOEXEC;
  do {
    fd = ::open(path.c_str(), flags, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? errno : 0;
}

namespace {

class PosixFileSystem final : public FileSystem {
 public:
  int read_file(const std::filesystem::path& path, std::string& out) override {
    int fd;
    do {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat st {};
    int err = ::fstat(fd, &st) != 0 ? errno : 0;
    out.clear();
    // One byte more than the reported size lets a short read show that the size was right: a
    // 100-byte file is asked for 101 bytes, gives 100, and the next read gives 0 and ends the
    // loop. Files that report no size, such as pipes, are read in 64 KiB steps.
    size_t want = (err == 0 && S_ISREG(st.st_mode) && st.st_size > 0) ? static_cast<size_t>(st.st_size) + 1 : 1 << 16;
    while (err == 0) {
      // Read into the string's own storage without zero-filling it first.
      const size_t old = out.size();
      ssize_t got = 0;
      out.resize_and_overwrite(old + want, [&](char* p, size_t) {
        got = ::read(fd, p + old, want);
        return old + (got > 0 ? static_cast<size_t>(got) : 0);
      });
      // An interrupted read is tried again; any other error sets err, which ends the loop. The
      // lambda returned the old length, so bytes read earlier stay in out.
      if (got < 0) {
        if (errno != EINTR) err = errno;
        continue;
      }
      if (got == 0) break;
      // A full read means there may be more than the reported size, so later reads ask for at
      // least 64 KiB rather than creeping forward in tiny steps.
      if (static_cast<size_t>(got) == want) want = std::max<size_t>(want, 1 << 16);
    }
    close_retry(fd);
    return err;
  }

  int status(const std::filesystem::path& path) override {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? 0 : errno;
  }

  int create_directories(const std::filesystem::path& dir) override {
    struct stat st {};
    // An existing directory is accepted with whatever permissions it has; stat follows links, so a
    // link to a directory passes too.
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    return create_private_folders(dir);
  }

  int create_file(const std::filesystem::path& path, std::unique_ptr<WritableFile>& out) override {
    int fd;
    do {
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    // A leftover temporary file keeps its old mode through O_TRUNC.
    if (::fchmod(fd, 0600) != 0) {
      int err = errno;
      close_retry(fd);
      return err;
    }
    out = std::make_unique<PosixWritableFile>(fd);
    return 0;
  }

  // Replaces an existing target in one step, but only within one file system; across two it fails
  // with EXDEV. The new name is sure to survive a power loss only after sync_directory on the
  // parent.
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  // A file that is already missing counts as removed, so cleanup can be repeated.
  int remove(const std::filesystem::path& path) override {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
  }

  // The open descriptor keeps the file's blocks allocated after its name is replaced or removed,
  // which moves the freeing to PosixHeldFile's destructor. O_NOFOLLOW refuses a symbolic link as
  // the last component, and O_NONBLOCK keeps the open from waiting on a pipe without a writer.
  std::unique_ptr<HeldFile> hold(const std::filesystem::path& path) override {
    int fd;
    do {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixHeldFile>(fd);
  }

  int sync_directory(const std::filesystem::path& dir) override {
    int fd;
    do {
      fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    int err = fsync_retry(fd);
    close_retry(fd);
    return err;
  }
};

}  // namespace

FileSystem& posix_file_system() {
  static PosixFileSystem fs;
  return fs;
}

std::string os_error_text(int err) {
  return std::system_category().message(err) + " (os error " + std::to_string(err) + ")";
}

}  // namespace kavro::store
