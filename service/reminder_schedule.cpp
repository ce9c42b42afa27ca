/*
 * Checks a reminder configuration given as a JSON object or as a string holding one, and returns
 * it as an object or an error text. Each field in a rule table is tested on its own, then one rule
 * across fields is applied. Absent fields pass, and fields without a rule are kept unchanged, so
 * callers cannot count on any field being there.
 */
#include "reminder_schedule.h"

#include <set>
#include <string_view>

#include "json_input.h"

namespace kavro::service {

using nlohmann::json;

namespace {

const std::string kBadConfig = "提醒配置格式错误";

bool whole_in(const json& v, int64_t low, int64_t high) {
  if (!v.is_number_integer() && !v.is_number_unsigned()) {
    // 3.0 from a client that writes every number as a double is still whole.
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    if (d != static_cast<double>(static_cast<int64_t>(d))) return false;
  }
  // Both bounds are inclusive.
  const double d = v.get<double>();
  return d >= static_cast<double>(low) && d <= static_cast<double>(high);
}

bool one_of(const json& v, std::initializer_list<std::string_view> names) {
  if (!v.is_string()) return false;
  const std::string& s = v.get_ref<const std::string&>();
  for (auto name : names)
    if (s == name) return true;
  return false;
}

// The days must differ, so a list longer than high cannot be valid and is refused before the loop.
// An empty list passes; [1, 1.0] fails because both become 1.
bool day_list(const json& v, int64_t high) {
  if (!v.is_array() || v.size() > static_cast<size_t>(high)) return false;
  std::set<int64_t> seen;
  for (const auto& d : v) {
    if (!whole_in(d, 1, high)) return false;
    if (!seen.insert(static_cast<int64_t>(d.get<double>())).second) return false;
  }
  return true;
}

// Every entry needs hour and minute, while enabled may be left out. An empty list passes.
bool time_list(const json& v) {
  if (!v.is_array() || v.size() > kMaxReminderTimes) return false;
  for (const auto& t : v) {
    if (!t.is_object()) return false;
    const auto hour = t.find("hour");
    const auto minute = t.find("minute");
    if (hour == t.end() || minute == t.end() || !whole_in(*hour, 0, 23) || !whole_in(*minute, 0, 59)) return false;
    const auto enabled = t.find("enabled");
    if (enabled != t.end() && !enabled->is_boolean()) return false;
  }
  return true;
}

// Field name and whether a value of it is acceptable.
struct FieldRule {
  const char* name;
  bool (*accepts)(const json&);
};

// Checked in this order, so the first bad field is the one named in the error. An explicit null is
// not the same as an absent field and fails its rule. The ringtone limit counts bytes, not
// characters.
const FieldRule kRules[] = {
    {"cycleType", [](const json& v) { return one_of(v, {"WEEKLY", "MONTHLY"}); }},
    {"weekDays", [](const json& v) { return day_list(v, 7); }},
    {"monthDays", [](const json& v) { return day_list(v, 31); }},
    {"hour", [](const json& v) { return whole_in(v, 0, 23); }},
    {"minute", [](const json& v) { return whole_in(v, 0, 59); }},
    {"times", [](const json& v) { return time_list(v); }},
    {"vibrationEnabled", [](const json& v) { return v.is_boolean(); }},
    {"ringtone", [](const json& v) { return v.is_string() && v.get_ref<const std::string&>().size() <= 200; }},
    {"mode", [](const json& v) { return one_of(v, {"FIXED", "INTERVAL"}); }},
    {"intervalValue", [](const json& v) { return whole_in(v, 1, 1000); }},
    {"intervalUnit", [](const json& v) { return one_of(v, {"DAY", "WEEK", "MONTH", "YEAR"}); }},
};

}  // namespace

std::expected<json, std::string> read_reminder_schedule(const json& value) {
  json config;
  if (value.is_object()) {
    config = value;
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    // The raw text is checked for depth before it is parsed, so deeply nested input is turned away
    // first.
    if (nested_deeper_than(text, kMaxRowDepth)) return std::unexpected(kBadConfig);
    auto parsed = parse_external_json(text);
    if (!parsed || !parsed->is_object()) return std::unexpected(kBadConfig);
    config = std::move(*parsed);
  } else {
    return std::unexpected(kBadConfig);
  }
  // For a value that arrived as an object this is the only depth check.
  if (json_depth(config, kMaxRowDepth) > kMaxRowDepth) return std::unexpected(kBadConfig);
  for (const auto& rule : kRules) {
    const auto it = config.find(rule.name);
    if (it != config.end() && !rule.accepts(*it)) return std::unexpected(kBadConfig + "：" + rule.name);
  }
  // This must follow the rules above: they have made sure that mode, if present, is a string,
  // without which value() would throw, and that times is an array, so size() counts its entries.
  // INTERVAL with no times or an empty list is accepted.
  if (config.value("mode", "") == "INTERVAL" && config.contains("times") && config["times"].size() > 1)
    return std::unexpected(kBadConfig + "：间隔提醒只能有一个时间");
  return config;
}

}  // namespace kavro::service
