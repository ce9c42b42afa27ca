// A synced focus session as the service reads it for room totals and effort points.
// Rows arrive from clients with any types: a row is either usable (times in range, a
// positive, bounded length) or skipped, never a failure. Pure functions; any thread.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace kavro::service {

// No single run lasts longer than a day; larger claims count as a day.
inline constexpr int64_t kMaxSessionSeconds = 86'400;
// Times after the year 9999 are not times.
inline constexpr int64_t kLatestMs = 253'402'300'799'999;

struct FocusSpan {
  int64_t start_ms = 0;
  int64_t end_ms = 0;   // `end_time`, else start + duration
  int64_t seconds = 0;  // the focused time the row gives, 1..kMaxSessionSeconds
  bool strict = false;  // focus_mode "strict"
  std::string item;     // focus_item_id as text, "" when none
};

// True for a row that is not deleted: status absent, null, "normal" or "active" (any case).
bool is_live_session(const nlohmann::json& row);
// The live session's span, or nullopt for a deleted, malformed or empty one.
std::optional<FocusSpan> read_focus_session(const nlohmann::json& row);
// A finite number, or a text that is one; nullopt otherwise.
std::optional<double> finite_number(const nlohmann::json& value);

}  // namespace kavro::service
