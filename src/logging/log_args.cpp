/*
 * Turns the raw argument text of logs_append into log entries in three stages: repair the text,
 * parse it, then check each value by hand. The small readers return nothing on success and a
 * reason on failure, and each caller puts its own place in front, so a message reads from the
 * entry index to the field to the cause. The first fault ends the reading, and no partial batch is
 * returned.
 */
#include "logging/log_args.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "lib/core/command.h"
#include "logging/utf8_text.h"

namespace kavro::logging {

namespace {

using nlohmann::json;

constexpr std::string_view kCommand = "logs_append";
constexpr std::string_view kKey = "entries";

// Reads exactly four hex digits of either case, so "d83d" gives 0xD83D. Fewer than four characters
// left, or a different character among them, gives nullopt.
std::optional<unsigned> hex4(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    value <<= 4;
    if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
  }
  return value;
}

bool is_high(unsigned u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(unsigned u) { return u >= 0xDC00 && u <= 0xDFFF; }

// "[json.exception.parse_error.101] parse error at …" -> "parse error at …"
std::string reader_reason(const json::exception& e) {
  std::string_view what = e.what();
  if (what.starts_with('[')) {
    if (const auto close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
  }
  return std::string(what);
}

std::string describe(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case json::value_t::number_float: return "floating point `" + value.dump() + "`";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case json::value_t::string: return "string " + value.dump();
    case json::value_t::array: return "sequence";
    case json::value_t::object: return "map";
    default: return "value";
  }
}

struct EntryError {
  std::string reason;
};

// The parser stores a non-negative integer as unsigned, so 5 is accepted, -1 is an invalid value
// and 2.0 is an invalid type. 18446744073709551616, one above the 64-bit range, arrives as
// floating point and is also an invalid type. The unsigned test must come first because
// is_number_integer is true for unsigned values too.
std::optional<EntryError> read_at(const json& value, std::uint64_t& out) {
  if (value.is_number_unsigned()) {
    out = value.get<std::uint64_t>();
    return std::nullopt;
  }
  if (value.is_number_integer()) return EntryError{"invalid value: " + describe(value) + ", expected u64"};
  return EntryError{"invalid type: " + describe(value) + ", expected u64"};
}

std::optional<EntryError> read_text(const json& value, std::string& out) {
  if (!value.is_string()) return EntryError{"invalid type: " + describe(value) + ", expected a string"};
  out = value.get<std::string>();
  return std::nullopt;
}

// Both shapes are reduced to four pointers into value, in the order of kFields, so the checks
// below serve objects and arrays alike. Unknown object keys are ignored, but an array must have
// exactly four elements.
std::optional<EntryError> read_entry(const json& value, LogEntry& entry) {
  constexpr const char* kFields[] = {"at", "level", "tag", "message"};
  const json* fields[4] = {};
  if (value.is_object()) {
    for (int i = 0; i < 4; ++i) {
      const auto it = value.find(kFields[i]);
      if (it == value.end()) return EntryError{std::string("missing field `") + kFields[i] + "`"};
      fields[i] = &*it;
    }
  } else if (value.is_array()) {
    if (value.size() != 4)
      return EntryError{"invalid length " + std::to_string(value.size()) + ", expected 4 values (at, level, tag, message)"};
    for (int i = 0; i < 4; ++i) fields[i] = &value[static_cast<std::size_t>(i)];
  } else {
    return EntryError{"invalid type: " + describe(value) + ", expected struct LogEntry"};
  }
  // A missing field has already been reported by now; among wrong types the first in this order
  // wins.
  if (auto e = read_at(*fields[0], entry.at)) return EntryError{"`at`: " + e->reason};
  if (auto e = read_text(*fields[1], entry.level)) return EntryError{"`level`: " + e->reason};
  if (auto e = read_text(*fields[2], entry.tag)) return EntryError{"`tag`: " + e->reason};
  if (auto e = read_text(*fields[3], entry.message)) return EntryError{"`message`: " + e->reason};
  return std::nullopt;
}

}  // namespace

std::string repair_json_text(std::string_view json_text) {
  // Repairing the UTF-8 first lets the scan go byte by byte: in well-formed text a quote or
  // backslash byte is never part of a longer character.
  const std::string text = utf8_lossy(json_text);
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (!in_string) {
      if (c == '"') in_string = true;
      out.push_back(c);
      ++i;
      continue;
    }
    if (c == '"') {
      in_string = false;
      out.push_back(c);
      ++i;
      continue;
    }
    if (c != '\\' || i + 1 >= text.size()) {
      out.push_back(c);
      ++i;
      continue;
    }
    if (text[i + 1] != 'u') {
      out.append(text, i, 2);
      i += 2;
      continue;
    }
    const auto unit = hex4(text, i + 2);
    if (!unit || (!is_high(*unit) && !is_low(*unit))) {
      out.append(text, i, 2);  // a plain escape, or a bad one the reader will report
      i += 2;
      continue;
    }
    // hex4 succeeded, so i + 6 is at most the size and compare cannot throw for its position.
    if (is_high(*unit) && text.compare(i + 6, 2, "\\u") == 0) {
      if (const auto next = hex4(text, i + 8); next && is_low(*next)) {
        out.append(text, i, 12);
        i += 12;
        continue;
      }
    }
    out += "\\ufffd";
    i += 6;
  }
  return out;
}

Result<std::vector<LogEntry>> read_log_entries(std::string_view args_json) {
  json args;
  try {
    // Empty text is read as an empty object, so it ends as a missing key and not as a parse error.
    args = json::parse(repair_json_text(args_json.empty() ? std::string_view("{}") : args_json));
  } catch (const json::exception& e) {
    return fail(invalid_args(kCommand, kKey, reader_reason(e)));
  }
  if (!args.is_object())
    return fail(invalid_args(kCommand, kKey, "invalid type: " + describe(args) + ", expected a map of arguments"));
  const auto it = args.find(kKey);
  if (it == args.end()) return fail(invalid_args(kCommand, kKey, missing_key_reason(kCommand, kKey)));
  if (!it->is_array())
    return fail(invalid_args(kCommand, kKey, "invalid type: " + describe(*it) + ", expected a sequence"));
  std::vector<LogEntry> entries(it->size());
  for (std::size_t i = 0; i < it->size(); ++i) {
    if (auto e = read_entry((*it)[i], entries[i]))
      return fail(invalid_args(kCommand, kKey, "entry " + std::to_string(i) + ": " + e->reason));
  }
  return entries;
}

}  // namespace kavro::logging
