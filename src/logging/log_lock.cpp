/*
 * Guards hold the mutex from acquire until destruction, and mark the lock broken when destroyed by
 * unwinding.
 */
#include "logging/log_lock.h"

namespace kavro::logging {

LogLock::Guard::Guard(LogLock& lock) : lock_(&lock), exceptions_at_start_(std::uncaught_exceptions()) {}

LogLock::Guard::Guard(Guard&& other) noexcept
    : lock_(other.lock_), exceptions_at_start_(other.exceptions_at_start_) {
  // Emptied so that only the new guard unlocks.
  other.lock_ = nullptr;
}

LogLock::Guard::~Guard() {
  if (!lock_) return;
  // Set before unlocking, since the mutex guards broken_.
  if (std::uncaught_exceptions() > exceptions_at_start_) lock_->broken_ = true;
  lock_->mutex_.unlock();
}

Result<LogLock::Guard> LogLock::acquire() {
  mutex_.lock();
  if (broken_) {
    mutex_.unlock();
    return fail("日志锁不可用");
  }
  return Guard(*this);
}

LogLock& log_lock() {
  static LogLock lock;
  return lock;
}

}  // namespace kavro::logging
