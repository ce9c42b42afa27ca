/*
 * Truncates the system clock to whole milliseconds and catches a negative count before the
 * unsigned cast would wrap it to a huge time.
 */
#include "logging/log_clock.h"

#include <chrono>

namespace kavro::logging {

std::uint64_t now_ms() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

}  // namespace kavro::logging
