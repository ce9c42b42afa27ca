// The wall clock of the log files, injectable so that rotation and retention
// can be tested at chosen instants. Any thread.
#pragma once

#include <cstdint>
#include <functional>

namespace kavro::logging {

// Whole milliseconds since the Unix epoch.
using Clock = std::function<std::uint64_t()>;

// The system clock; 0 when it reads earlier than the epoch.
std::uint64_t now_ms();

}  // namespace kavro::logging
