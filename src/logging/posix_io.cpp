/*
 * Wraps raw descriptor calls so that failures come back as a Result carrying system_error_text,
 * with interrupted reads, writes and syncs retried. Both open functions pass through
 * checked_regular, which hands back an owning UniqueFd only for a regular file; reading and
 * writing take plain descriptor numbers and leave ownership with the caller.
 */
#include "logging/posix_io.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "logging/system_error.h"

namespace kavro::logging {

std::uint64_t modified_ms(const struct stat& st) {
  // A negative time cast to unsigned would become a huge one.
  if (st.st_mtim.tv_sec < 0) return 0;
  return static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000 +
         static_cast<std::uint64_t>(st.st_mtim.tv_nsec) / 1'000'000;
}

Result<void> UniqueFd::close() {
  const int fd = fd_;
  // Cleared before closing so that the destructor cannot close the same number again. A second
  // close() does nothing and succeeds.
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return fail(system_error_text(errno));
  return {};
}

Result<void> write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(system_error_text(errno));
    }
    // write may take less than it was given: 4 of 10 bytes leaves 6 for the next round.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

namespace {

Result<UniqueFd> checked_regular(int fd) {
  if (fd < 0) return fail(system_error_text(errno));
  // Owned from here on, so the failing returns below close it.
  UniqueFd file(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0) return fail(system_error_text(errno));
  if (!S_ISREG(st.st_mode)) return fail(system_error_text(S_ISDIR(st.st_mode) ? EISDIR : EINVAL));
  return file;
}

}  // namespace

// O_NONBLOCK keeps a planted FIFO from blocking the open; it has no effect on
// reads of a regular file.
Result<UniqueFd> open_regular_for_reading(const char* path) {
  return checked_regular(::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
}

Result<UniqueFd> open_regular_for_reading_at(int dir_fd, const char* name) {
  return checked_regular(::openat(dir_fd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
}

Result<void> read_chunk(int fd, std::string& buffer, bool& at_end) {
  buffer.resize(64 * 1024);
  while (true) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(system_error_text(errno));
    }
    buffer.resize(static_cast<std::size_t>(n));
    // A short read is not the end: a 5-byte file gives 5 bytes first, then 0 with at_end set.
    at_end = n == 0;
    return {};
  }
}

Result<void> sync_fd(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return fail(system_error_text(errno));
  }
  return {};
}

}  // namespace kavro::logging
