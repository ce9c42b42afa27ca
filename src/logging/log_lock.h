// LOG_LOCK: serialises appends, exports and dumps within the process. A
// holder that leaves by an exception marks it broken for good, since the
// files may then be half written. Any thread.
#pragma once

#include <exception>
#include <mutex>

#include "lib/core/error.h"

namespace kavro::logging {

class LogLock {
 public:
  class Guard {
   public:
    Guard(Guard&& other) noexcept;
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    Guard& operator=(Guard&&) = delete;
    ~Guard();

   private:
    friend class LogLock;
    explicit Guard(LogLock& lock);
    LogLock* lock_;
    int exceptions_at_start_;
  };

  // Fails with "日志锁不可用" once the lock is broken.
  Result<Guard> acquire();

 private:
  std::mutex mutex_;
  bool broken_ = false;  // guarded by mutex_
};

// The one lock of the log commands.
LogLock& log_lock();

}  // namespace kavro::logging
