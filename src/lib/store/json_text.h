// Reading and writing the JSON text of store records: a strict reader with
// a depth limit and line/column messages, and a writer that puts object
// keys in ascending byte order, large values in parts on helper threads of
// its own. Values live in a rapidjson::Document arena, or in simdjson's
// parse (see fast_json_parse.h). Any thread; a value must not change while
// it is being written.
#pragma once

#include <rapidjson/document.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/core/error.h"

namespace simdjson::dom {
class element;
}

namespace kavro::store {

using JsonDocument = rapidjson::Document;
using JsonValue = rapidjson::Value;

// Containers nested deeper than this are refused.
inline constexpr int kMaxJsonDepth = 128;

// Parses one JSON value; only spaces, tabs, CR and LF may follow it. The
// error text is the reader's reason with its line and column.
Result<std::shared_ptr<JsonDocument>> parse_json(std::string_view text);

// True when `text` is well-formed UTF-8 (no overlongs, surrogates or values
// beyond U+10FFFF); `bad_offset` gets the first offending byte otherwise.
bool is_valid_utf8(std::string_view text, size_t* bad_offset = nullptr);

// " at line L column C" naming the byte at `offset` in `text` (both 1-based).
std::string position_text(std::string_view text, size_t offset);

// Where a value sits in a parsed text: the child index at each level from
// the root (member index in an object, element index in an array).
using JsonPath = std::vector<size_t>;

// A fault found after parsing: the reason and the value it concerns;
// `at_end` points at the close of that container instead of its start.
struct JsonFault {
  std::string reason;
  JsonPath path;
  bool at_end = false;
};

// The reason followed by the fault's line and column in `text`.
std::string describe_fault(std::string_view text, const JsonFault& fault);

// Takes a long text piece by piece, in order; answers 0 or an errno value.
class TextTarget {
 public:
  virtual ~TextTarget() = default;
  virtual int take(std::string_view piece) = 0;
};

// Negative zero doubles met while writing values of simdjson's parse: there
// simdjson and parse_json may disagree (see try_fast_parse_dom), so such a
// text is read again the strict way before its writing is used.
struct ZeroDoubles {
  std::atomic<bool> negative{false};
};

// The text of a large value written ahead, in parts on other threads,
// while the caller does other work; a JsonWriter that uses it takes that
// text instead of writing the value again. Small values are not written
// ahead. The value must not change while this lives.
class JsonPrewrite {
 public:
  JsonPrewrite(const JsonValue& value, bool pretty, int indent);
  JsonPrewrite(const simdjson::dom::element& value, bool pretty, int indent, ZeroDoubles& zeros);
  ~JsonPrewrite();  // waits for the threads, telling them to stop early
  // Returns once the whole text is written: true, or false at once when
  // the value is too small to be written ahead.
  bool wait();
  JsonPrewrite(const JsonPrewrite&) = delete;
  JsonPrewrite& operator=(const JsonPrewrite&) = delete;

 private:
  friend class JsonWriter;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes JSON text: appended to a string, or collected in `buffer` and
// handed to a target whenever about `chunk` bytes are ready (always between
// tokens, never inside a string). One writer per text; one thread.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out);
  JsonWriter(std::string& buffer, TextTarget& target, size_t chunk);
  ~JsonWriter();
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  // `value` compact, or pretty with two spaces per level starting at
  // `indent` levels. Objects come out in ascending byte order of their
  // keys; of a key given twice the last value is kept.
  void value(const JsonValue& value, bool pretty, int indent);
  // The same for a value of simdjson's parse; its zero doubles are noted in `zeros`.
  void value(const simdjson::dom::element& value, bool pretty, int indent, ZeroDoubles& zeros);
  // Takes `ahead`'s text when asked for its value (same form and indent).
  void use(JsonPrewrite& ahead);
  // `text` as a JSON string literal (UTF-8 kept, controls escaped).
  void string(std::string_view text);
  void raw(std::string_view text);
  void integer(std::uint64_t n);
  void integer(std::int64_t n);
  // Hands the rest to the target; the first error the target answered
  // (after which nothing more was handed over). 0 in string mode.
  int finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Appends `value` to `out` (see JsonWriter::value).
void write_json(const JsonValue& value, bool pretty, int indent, std::string& out);

// Appends `text` as a JSON string literal (UTF-8 kept, controls escaped).
void write_json_string(std::string_view text, std::string& out);

// A short name of the value's JSON type for messages ("a string", ...).
std::string_view json_type_name(const JsonValue& value);

inline std::string_view as_view(const JsonValue& string_value) {
  return {string_value.GetString(), string_value.GetStringLength()};
}

}  // namespace kavro::store
