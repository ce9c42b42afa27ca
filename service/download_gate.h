// Test hooks only: update package downloads stop once they have sent a set number of bytes,
// until the test lets them go on, so that a client is seen in the middle of a download.
// Thread-safe; a download waits at most a minute, then goes on by itself.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kavro::service {

class DownloadGate {
 public:
  void hold(uint64_t after_bytes) {
    std::lock_guard lock(mutex_);
    after_ = after_bytes;
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      after_ = 0;
    }
    released_.notify_all();
  }
  bool waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_ > 0;
  }
  // How many of the `length` bytes at `offset` may be sent now; at the gate, waits first.
  size_t pass(uint64_t offset, size_t length) {
    std::unique_lock lock(mutex_);
    if (after_ == 0 || offset + length <= after_) return length;
    if (offset < after_) return static_cast<size_t>(after_ - offset);
    ++waiting_;
    released_.wait_for(lock, std::chrono::minutes(1), [this] { return after_ == 0; });
    --waiting_;
    return length;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable released_;
  uint64_t after_ = 0;  // 0: no gate
  int waiting_ = 0;
};

}  // namespace kavro::service
