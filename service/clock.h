// Time helpers of the service: wall clock in ms, the client's ms/seconds rule
// for wire times, and calendar days in Asia/Shanghai (the effort day).
// Pure functions; any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace kavro::service {

// Whole milliseconds since the Unix epoch; 0 before the epoch.
int64_t now_ms();

// The time every route reads: the wall clock moved by an offset that only the
// test hooks (and in-process tests) set, so a flow can span several days.
class ServiceClock {
 public:
  int64_t now() const { return now_ms() + offset_.load(std::memory_order_relaxed); }
  void set_offset(int64_t ms) { offset_.store(ms, std::memory_order_relaxed); }

 private:
  std::atomic<int64_t> offset_{0};
};

// The client's rule for times on the wire: a number with 0 < v < 10^12 is
// seconds, anything else numeric is milliseconds (truncated). Date texts
// ("2026-01-02T03:04:05Z", a blank in place of "T", a date and time without
// zone = local time, a bare date = UTC) are parsed; anything unreadable gives
// nullopt. Numbers beyond 64 bits give the widest value of their sign.
std::optional<int64_t> millis_from_number(double v);
std::optional<int64_t> millis_from_text(const std::string& text);

// "YYYY-MM-DD" of a time in Asia/Shanghai (UTC+8, no daylight saving).
std::string shanghai_day(int64_t ms);

// "YYYY-MM-DD HH:MM:SS" of a time in Asia/Shanghai (the message centre's times).
std::string shanghai_time(int64_t ms);

// "2026-01-02T03:04:05.678Z" (UTC).
std::string iso_utc(int64_t ms);

// True when the text is a real calendar day "YYYY-MM-DD".
bool is_day_key(const std::string& text);

}  // namespace kavro::service
