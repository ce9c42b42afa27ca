// Small POSIX helpers of the log module: an owning descriptor, full writes
// and reads that retry on EINTR, and fsync. Any thread.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/core/error.h"

struct stat;

namespace kavro::logging {

// A file's modification time in ms since the epoch; 0 when before it.
std::uint64_t modified_ms(const struct stat& st);

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now so that a failing close can be reported.
  Result<void> close();

 private:
  int fd_;
};

Result<void> write_all(int fd, std::string_view bytes);

// Opens a regular file for reading without following a link at its name.
Result<UniqueFd> open_regular_for_reading(const char* path);
Result<UniqueFd> open_regular_for_reading_at(int dir_fd, const char* name);

// fsync, retried on EINTR.
Result<void> sync_fd(int fd);

// Reads the next chunk into `buffer`; `at_end` once the file is exhausted.
Result<void> read_chunk(int fd, std::string& buffer, bool& at_end);

// Calls `sink` with successive chunks of the file until its end.
template <class Sink>
Result<void> read_chunks(int fd, Sink&& sink) {
  std::string buffer;
  bool at_end = false;
  while (true) {
    if (auto r = read_chunk(fd, buffer, at_end); !r) return r;
    if (at_end) return {};
    if (auto r = sink(std::string_view(buffer)); !r) return r;
  }
}

}  // namespace kavro::logging
