/*
 * Checks that a normal release leaves the lock usable while an exception breaks it.
 */
#include "logging/log_lock.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kavro::logging {
namespace {

TEST(LogLock, AHolderLeavingByExceptionBreaksTheLock) {
  LogLock lock;
  { auto guard = lock.acquire(); ASSERT_TRUE(guard); }
  // The temporary guard is released within this statement; otherwise the next acquire would block.
  ASSERT_TRUE(lock.acquire()) << "a normal release keeps the lock usable";
  try {
    auto guard = lock.acquire();
    ASSERT_TRUE(guard);
    throw std::runtime_error("disk gone");
  } catch (const std::runtime_error&) {
  }
  auto after = lock.acquire();
  ASSERT_FALSE(after);
  EXPECT_EQ(after.error().message, "日志锁不可用");
}

}  // namespace
}  // namespace kavro::logging
