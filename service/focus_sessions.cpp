/*
 * Reads loosely typed session rows into spans with checked times and lengths. Each field is looked
 * up without failing, converted by the number or time helpers, and either accepted, replaced by a
 * fallback or used to reject the row.
 */
#include "focus_sessions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "clock.h"

namespace kavro::service {

using nlohmann::json;

namespace {

const json& field(const json& row, const char* key) {
  // Static, so the returned reference stays valid when the key is absent.
  static const json kNull;
  const auto it = row.find(key);
  return it == row.end() ? kNull : *it;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::optional<int64_t> time_ms(const json& value) {
  const auto v = finite_number(value);
  if (!v) return std::nullopt;
  const auto ms = millis_from_number(*v);
  if (!ms || *ms <= 0 || *ms > kLatestMs) return std::nullopt;
  return ms;
}

}  // namespace

std::optional<double> finite_number(const json& value) {
  double v;
  if (value.is_number()) {
    v = value.get<double>();
  } else if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // The whole text must be used up, so "12s" fails. The letters keep out hex, "nan" and "inf",
    // which strtod would accept.
    if (s.empty() || *end != '\0' || s.find_first_of("xXnNiI") != std::string::npos) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return std::isfinite(v) ? std::optional(v) : std::nullopt;
}

bool is_live_session(const json& row) {
  const json& status = field(row, "status");
  if (status.is_null()) return true;
  if (!status.is_string()) return false;
  const std::string s = lower(status.get<std::string>());
  return s == "normal" || s == "active";
}

std::optional<FocusSpan> read_focus_session(const json& row) {
  if (!row.is_object() || !is_live_session(row)) return std::nullopt;
  FocusSpan span;
  const auto start = time_ms(field(row, "start_time"));
  const auto duration = finite_number(field(row, "duration"));
  if (!start || !duration || *duration < 1) return std::nullopt;
  span.start_ms = *start;
  // Capped while still a double, because casting a value such as 1e300 to int64_t is undefined.
  // The check for at least 1 above keeps the floored result from being 0.
  span.seconds = static_cast<int64_t>(std::min(std::floor(*duration), static_cast<double>(kMaxSessionSeconds)));
  const auto end = time_ms(field(row, "end_time"));
  // Without a usable end, a start at 1,000 ms and 90 seconds give an end at 91,000 ms.
  span.end_ms = end ? *end : std::min(kLatestMs, span.start_ms + span.seconds * 1000);
  const json& mode = field(row, "focus_mode");
  span.strict = mode.is_string() && lower(mode.get<std::string>()) == "strict";
  const json& item = field(row, "focus_item_id");
  if (item.is_string()) span.item = item.get<std::string>();
  else if (item.is_number_integer()) span.item = item.dump();
  return span;
}

}  // namespace kavro::service
