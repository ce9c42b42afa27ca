// The argument reader of IPC commands: splits the named-arguments object of
// one invocation into its top-level values without building a JSON tree (a
// store record of many MiB passes through untouched), checks nesting depth
// before anything walks it, and reads the simple argument shapes with the
// command layer's error texts. Plain values; any thread.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/core/error.h"

namespace kavro::args {

// Deeper nesting than this is refused before any recursive parser sees it.
inline constexpr std::size_t kMaxDepth = 128;

// The top-level values of one arguments object, as raw JSON text spans into
// the caller's buffer (which must outlive the view).
class ArgsView {
 public:
  // `json` is the arguments object; empty text or null reads as {}. Any other
  // non-object, malformed JSON or nesting deeper than kMaxDepth is an error
  // naming `first_key` (the command's first argument key, or "args").
  static Result<ArgsView> scan(std::string_view command, std::string_view first_key, std::string_view json);

  // Raw value text of `key`; nullopt when absent. A repeated key keeps the
  // last value, as JSON readers do.
  std::optional<std::string_view> raw(std::string_view key) const;

  // Present and not null.
  Result<std::string_view> required(std::string_view key) const;
  Result<std::string> required_string(std::string_view key) const;
  // Missing or null reads as no value; anything else must be a string.
  Result<std::optional<std::string>> optional_string(std::string_view key) const;
  Result<std::string_view> required_array(std::string_view key) const;
  // A record: an object, or an array of its field values in field order.
  // `record_name` is used in the reason ("expected struct StorageRequest").
  Result<std::string_view> required_record(std::string_view key, std::string_view record_name) const;

  std::string_view command() const { return command_; }

 private:
  std::string_view command_;
  std::map<std::string, std::string_view, std::less<>> entries_;
  Error error(std::string_view key, std::string_view reason) const;
};

// Reads `record` (an object or a positional array, as raw JSON text) into
// object text with the keys of `fields`; the array form must have exactly
// fields.size() elements. Errors are reasons ("invalid length 1, expected
// struct X with 2 elements"), to be wrapped by the caller.
Result<std::string> record_as_object(std::string_view record, std::string_view record_name,
                                     std::span<const std::string_view> fields);

// JSON string literal -> UTF-8 text; error reason when malformed.
Result<std::string> decode_json_string(std::string_view literal);

// How the JSON reader names a value in its reasons: "integer `5`",
// "string \"x\"", "map", "sequence", "null", "boolean `true`".
std::string describe_value(std::string_view raw_value);

}  // namespace kavro::args
