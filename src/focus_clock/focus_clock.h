// The continuous focus clock: milliseconds since boot including sleep, and an
// id of the boot session that is fixed for the life of the process.
// FocusClock is thread-safe; the process-wide instance lives in focus_clock.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "lib/core/command.h"
#include "lib/core/error.h"

namespace kavro::focus_clock {

struct FocusClockReading {
  std::uint64_t elapsed_millis = 0;
  std::string clock_id;
};

// Where the readings come from; the system form reads CLOCK_BOOTTIME and
// /proc/sys/kernel/random/boot_id, tests substitute their own.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  // Nanoseconds of the boot-time clock, or nullopt when it cannot be read.
  virtual std::optional<std::uint64_t> boottime_ns() = 0;
  // The raw bytes of the boot id, or nullopt when it cannot be read.
  virtual std::optional<std::string> boot_id_bytes() = 0;
};

std::unique_ptr<ClockSource> make_system_clock_source();

inline constexpr std::string_view kClockUnreadable = "无法读取连续时钟";
inline constexpr std::string_view kBootIdUnreadable = "无法读取启动标识";
inline constexpr std::string_view kClockIdPrefix = "linux-";

// Raw bytes -> UTF-8 text, each invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view raw);

// Raw boot id bytes -> text: lossy UTF-8, trailing NULs and line ends removed.
std::string boot_id_text(std::string_view raw);

class FocusClock {
 public:
  explicit FocusClock(std::unique_ptr<ClockSource> source);
  FocusClock(const FocusClock&) = delete;
  FocusClock& operator=(const FocusClock&) = delete;

  // Both sources are read on every call; the clock id is the one formed on
  // the first successful call and never changes afterwards.
  Result<FocusClockReading> read();

 private:
  std::unique_ptr<ClockSource> source_;
  std::once_flag id_once_;
  std::string clock_id_;
};

// {"elapsedMillis":N,"clockId":"..."} with the keys in this order.
std::string to_json(const FocusClockReading& reading);

// The process-wide clock over the system source.
Result<FocusClockReading> focus_clock_read();

// Command body: no arguments; answers FocusClockReading or the failure text.
CommandReply focus_clock_read_command(std::string_view args_json);

}  // namespace kavro::focus_clock
