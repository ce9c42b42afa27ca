// The push reminder schedule of an event as the service stores it: read from a
// request (an object, or JSON text as the form sends it) and checked field by
// field, so the list that clients read back only ever holds well-typed values.
// Pure functions; any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <string>

namespace kavro::service {

// At most this many reminder times in one schedule.
inline constexpr size_t kMaxReminderTimes = 5;

// `value` as a schedule object: an object is taken as it is, a string is parsed
// as JSON first. Fields the schedule knows must have their types and ranges
// (cycleType, weekDays, monthDays, hour, minute, times, vibrationEnabled,
// ringtone, mode, intervalValue, intervalUnit); others are kept. The error is
// the user-facing message.
std::expected<nlohmann::json, std::string> read_reminder_schedule(const nlohmann::json& value);

}  // namespace kavro::service
