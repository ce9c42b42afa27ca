/*
 * Checks the raw JSON text of a command's arguments and cuts out each value as text, without
 * building a tree. ArgsView::scan walks the outer object once, and end_of_value checks each
 * member's value and finds its end. The getters can then judge a value's type by its first
 * character and decode it only when a string is wanted. Failures carry a reason and mostly a
 * position, and ArgsView::error wraps them in a message that names the command and key.
 */
#include "lib/dispatch/arg_reader.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "lib/core/command.h"

namespace kavro::args {
namespace {

// Holds a byte offset rather than a line and column, so lines are counted only once a message is
// needed.
struct Failure {
  std::string reason;
  std::size_t at;
};

std::string where(std::string_view s, std::size_t at) {
  std::size_t line = 1, column = 0;
  for (std::size_t i = 0; i < at && i < s.size(); ++i) {
    if (s[i] == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  return " at line " + std::to_string(line) + " column " + std::to_string(column + 1);
}

bool is_ws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skip_ws(std::string_view s, std::size_t i) {
  while (i < s.size() && is_ws(s[i])) ++i;
  return i;
}

// Position after the string literal that starts at s[i] == '"'.
std::optional<std::size_t> end_of_string(std::string_view s, std::size_t i, std::string& reason) {
  // The first increment steps over the opening quote.
  for (++i; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"') return i + 1;
    if (c < 0x20) {
      reason = "control character (\\u0000-\\u001F) found while parsing a string";
      return std::nullopt;
    }
    if (c != '\\') continue;
    // Steps onto the escaped character, so that an escaped quote does not end the string.
    if (++i >= s.size()) break;
    // A NUL is tested for separately below, because strchr would match it with the terminator of
    // its own list.
    char e = s[i];
    if (e == 'u') {
      if (i + 4 >= s.size()) break;
      for (std::size_t k = i + 1; k <= i + 4; ++k)
        if (!std::isxdigit(static_cast<unsigned char>(s[k]))) {
          reason = "invalid escape";
          return std::nullopt;
        }
      i += 4;
    } else if (e == '\0' || !std::strchr("\"\\/bfnrt", e)) {
      reason = "invalid escape";
      return std::nullopt;
    }
  }
  reason = "EOF while parsing a string";
  return std::nullopt;
}

// Stops where the literal ends and does not judge what follows: for "truex" it returns the
// position of the x, which the caller then rejects.
std::optional<std::size_t> end_of_literal(std::string_view s, std::size_t i, std::string& reason) {
  for (std::string_view word : {"true", "false", "null"}) {
    if (s.substr(i, word.size()) == word) return i + word.size();
  }
  // Number: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  std::size_t j = i;
  if (j < s.size() && s[j] == '-') ++j;
  // Moves j past a run of digits and tells whether there was at least one.
  auto digits = [&] {
    std::size_t start = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    return j > start;
  };
  if (j < s.size() && s[j] == '0') {
    // A leading zero ends the whole part, so 012 inside an array stops after the 0 and fails there
    // for want of a comma.
    ++j;
  } else if (!digits()) {
    reason = "expected value";
    return std::nullopt;
  }
  if (j < s.size() && s[j] == '.') {
    ++j;
    if (!digits()) {
      reason = "invalid number";
      return std::nullopt;
    }
  }
  if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
    ++j;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (!digits()) {
      reason = "invalid number";
      return std::nullopt;
    }
  }
  return j;
}

// Reads an object member's `"key" :` at s[i]; returns the position after the colon.
// `at_end` is the reason when the text ends where the key should be.
std::optional<std::size_t> after_member_key(std::string_view s, std::size_t i, const char* at_end, Failure& fail) {
  if (i >= s.size() || s[i] != '"') {
    fail = {i >= s.size() ? at_end : "key must be a string", i};
    return std::nullopt;
  }
  std::string reason;
  auto end = end_of_string(s, i, reason);
  if (!end) {
    // The position reported is the start of the string, not the character that broke it.
    fail = {reason, i};
    return std::nullopt;
  }
  i = skip_ws(s, *end);
  if (i >= s.size() || s[i] != ':') {
    fail = {"expected `:`", i};
    return std::nullopt;
  }
  return i + 1;
}

// Validates the value at s[i] (no leading whitespace) without recursion and
// returns the position after it. `depth` is the nesting of the value's parent.
std::optional<std::size_t> end_of_value(std::string_view s, std::size_t i, std::size_t depth, Failure& fail) {
  // Holds the containers still open. Keeping them here instead of on the call stack means deep
  // nesting cannot exhaust it.
  std::vector<char> stack;  // '{' or '['
  bool expect_value = true;
  for (;;) {
    i = skip_ws(s, i);
    if (expect_value) {
      if (i >= s.size()) {
        fail = {"EOF while parsing a value", i};
        return std::nullopt;
      }
      char c = s[i];
      if (c == '{' || c == '[') {
        // Levels above this value count too: with depth 1 and two containers open, the next one
        // would be level 4.
        if (depth + stack.size() + 1 > kMaxDepth) {
          fail = {"recursion limit exceeded", i};
          return std::nullopt;
        }
        stack.push_back(c);
        i = skip_ws(s, i + 1);
        // An empty container is closed at once, since the loop would otherwise demand a value
        // where the bracket stands.
        if (i < s.size() && s[i] == (c == '{' ? '}' : ']')) {
          stack.pop_back();
          ++i;
          expect_value = false;
        } else if (c == '{') {
          auto after = after_member_key(s, i, "EOF while parsing an object", fail);
          if (!after) return std::nullopt;
          i = *after;
        }
        continue;
      }
      std::string reason;
      auto end = c == '"' ? end_of_string(s, i, reason) : end_of_literal(s, i, reason);
      if (!end) {
        fail = {reason, i};
        return std::nullopt;
      }
      i = *end;
      expect_value = false;
    }
    // After a value: close containers or continue with the next element.
    if (stack.empty()) return i;
    i = skip_ws(s, i);
    if (i >= s.size()) {
      fail = {stack.back() == '{' ? "EOF while parsing an object" : "EOF while parsing a list", i};
      return std::nullopt;
    }
    char open = stack.back();
    if (s[i] == (open == '{' ? '}' : ']')) {
      stack.pop_back();
      ++i;
      // The closed container is itself a finished value, so the loop goes on with whatever follows
      // it in its parent.
      continue;
    }
    if (s[i] != ',') {
      fail = {open == '{' ? "expected `,` or `}`" : "expected `,` or `]`", i};
      return std::nullopt;
    }
    i = skip_ws(s, i + 1);
    if (open == '{') {
      auto after = after_member_key(s, i, "key must be a string", fail);
      if (!after) return std::nullopt;
      i = *after;
    }
    // A value must follow a comma, so [1,] fails at the bracket.
    expect_value = true;
  }
}

// Does not check for surrogates; decode_json_string rejects those first. U+4E13 takes the
// three-byte branch and gives E4 B8 93.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The digits must have been checked before, as end_of_string does: anything outside 0-9 and a-f is
// treated as an upper-case digit.
std::uint32_t hex4(std::string_view s) {
  std::uint32_t v = 0;
  for (char c : s.substr(0, 4)) {
    v <<= 4;
    if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
    else v |= static_cast<std::uint32_t>(c - 'A' + 10);
  }
  return v;
}

// Splits the elements of a validated array literal.
std::vector<std::string_view> array_elements(std::string_view array) {
  std::vector<std::string_view> out;
  // Index 1 is just past the opening bracket.
  std::size_t i = skip_ws(array, 1);
  if (i < array.size() && array[i] == ']') return out;
  Failure ignored;
  while (i < array.size()) {
    auto end = end_of_value(array, i, 1, ignored);
    if (!end) break;
    // Each element is taken whole, so commas inside it do not split it: [1, [2,3]] gives 1 and
    // [2,3].
    out.push_back(array.substr(i, *end - i));
    i = skip_ws(array, *end);
    if (i >= array.size() || array[i] != ',') break;
    i = skip_ws(array, i + 1);
  }
  return out;
}

}  // namespace

Result<std::string> decode_json_string(std::string_view lit) {
  if (lit.size() < 2 || lit.front() != '"' || lit.back() != '"') return fail("expected a string literal");
  std::string out;
  out.reserve(lit.size() - 2);
  // Stops short of the closing quote.
  for (std::size_t i = 1; i + 1 < lit.size(); ++i) {
    char c = lit[i];
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    char e = lit[++i];
    switch (e) {
      case '"': out.push_back('"'); break;
      case '\\': out.push_back('\\'); break;
      case '/': out.push_back('/'); break;
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'u': {
        if (i + 4 >= lit.size()) return fail("invalid escape");
        // i stands on the u here, and the four digits follow it.
        std::uint32_t cp = hex4(lit.substr(i + 1));
        i += 4;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (i + 6 < lit.size() && lit[i + 1] == '\\' && lit[i + 2] == 'u') {
            std::uint32_t low = hex4(lit.substr(i + 3));
            if (low >= 0xDC00 && low <= 0xDFFF) {
              // Joins the two halves of a pair: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200
              // = 0x1F600.
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
              // Skips the six characters of the second escape, leaving i on its last digit for the
              // loop to step past.
              i += 6;
            } else {
              return fail("lone leading surrogate in hex escape");
            }
          } else {
            return fail("lone leading surrogate in hex escape");
          }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
          return fail("invalid unicode code point");
        }
        append_utf8(out, cp);
        break;
      }
      default: return fail("invalid escape");
    }
  }
  return out;
}

// Goes by the first character, so it expects a single value that has already been checked.
std::string describe_value(std::string_view v) {
  if (v.empty()) return "nothing";
  switch (v.front()) {
    case '{': return "map";
    case '[': return "sequence";
    case 'n': return "null";
    case 't': return "boolean `true`";
    case 'f': return "boolean `false`";
    case '"': {
      // The literal is quoted as written, escapes included; one that does not decode, such as a
      // lone surrogate, is shown as an empty string.
      auto text = decode_json_string(v);
      return "string " + (text ? std::string(v) : std::string("\"\""));
    }
    default: {
      // An exponent alone is enough: 1e5 is a floating point value, -3 an integer.
      bool is_float = v.find_first_of(".eE") != std::string_view::npos;
      return std::string(is_float ? "floating point `" : "integer `") + std::string(v) + "`";
    }
  }
}

// Empty text and null both give a view without entries, so a command without arguments passes and
// a missing key surfaces only when a getter asks for it. Until a member's key has been read,
// errors are reported under first_key.
Result<ArgsView> ArgsView::scan(std::string_view command, std::string_view first_key, std::string_view json) {
  ArgsView view;
  // Set before anything can fail, because bad reads it through error().
  view.command_ = command;
  auto bad = [&](std::string_view reason) { return std::unexpected(view.error(first_key, reason)); };
  std::size_t i = skip_ws(json, 0);
  if (i >= json.size() || json.substr(i, 4) == "null") {
    if (i < json.size() && skip_ws(json, i + 4) != json.size()) return bad("trailing characters" + where(json, i + 4));
    return view;
  }
  if (json[i] != '{') {
    // The value is checked in full first, so broken JSON is reported as a syntax error and only
    // sound JSON as a wrong type.
    Failure f;
    auto end = end_of_value(json, i, 0, f);
    if (!end) return bad(f.reason + where(json, f.at));
    return bad("invalid type: " + describe_value(json.substr(i, *end - i)) + ", expected a map");
  }
  i = skip_ws(json, i + 1);
  bool first = true;
  for (;;) {
    if (i >= json.size()) return bad("EOF while parsing an object" + where(json, i));
    // Only an empty object may close here; a brace after a comma is caught below as a trailing
    // comma.
    if (json[i] == '}' && first) {
      ++i;
      break;
    }
    if (json[i] != '"') return bad("key must be a string" + where(json, i));
    std::string reason;
    auto key_end = end_of_string(json, i, reason);
    if (!key_end) return bad(reason + where(json, i));
    // Keys are stored decoded, so a key written with escapes is found under its plain name.
    auto key = decode_json_string(json.substr(i, *key_end - i));
    if (!key) return bad(key.error().message + where(json, i));
    i = skip_ws(json, *key_end);
    if (i >= json.size() || json[i] != ':') return bad("expected `:`" + where(json, i));
    i = skip_ws(json, i + 1);
    Failure f;
    // The depth of 1 stands for the outer object around this value.
    auto value_end = end_of_value(json, i, 1, f);
    // Name the key whose value failed when we know it.
    if (!value_end) return std::unexpected(view.error(*key, f.reason + where(json, f.at)));
    std::string_view value = json.substr(i, *value_end - i);
    // When a key is repeated, the last value wins.
    view.entries_.insert_or_assign(std::move(*key), value);
    i = skip_ws(json, *value_end);
    first = false;
    if (i < json.size() && json[i] == ',') {
      i = skip_ws(json, i + 1);
      if (i < json.size() && json[i] == '}') return bad("trailing comma" + where(json, i));
      continue;
    }
    if (i < json.size() && json[i] == '}') {
      ++i;
      break;
    }
    return bad((i >= json.size() ? std::string("EOF while parsing an object") : std::string("expected `,` or `}`")) +
               where(json, i));
  }
  // Only whitespace may follow the closing brace.
  if (skip_ws(json, i) != json.size()) return bad("trailing characters" + where(json, i));
  return view;
}

Error ArgsView::error(std::string_view key, std::string_view reason) const {
  return Error{kavro::invalid_args(command_, key, reason)};
}

std::optional<std::string_view> ArgsView::raw(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

// A key whose value is null counts as present here; the typed getters then reject it as a wrong
// type.
Result<std::string_view> ArgsView::required(std::string_view key) const {
  auto v = raw(key);
  if (!v) return std::unexpected(error(key, missing_key_reason(command_, key)));
  return *v;
}

Result<std::string> ArgsView::required_string(std::string_view key) const {
  auto v = required(key);
  if (!v) return std::unexpected(v.error());
  // A scanned value has at least one character, so front() has something to read.
  if (v->front() != '"') return std::unexpected(error(key, "invalid type: " + describe_value(*v) + ", expected a string"));
  // Decoding can still fail after the scan, which checks that escapes have four hex digits but not
  // that surrogates pair up.
  auto text = decode_json_string(*v);
  if (!text) return std::unexpected(error(key, text.error().message));
  return *text;
}

// An absent key and an explicit null both give an empty optional, while a value of another type is
// an error.
Result<std::optional<std::string>> ArgsView::optional_string(std::string_view key) const {
  auto v = raw(key);
  if (!v || *v == "null") return std::optional<std::string>{};
  if (v->front() != '"') return std::unexpected(error(key, "invalid type: " + describe_value(*v) + ", expected a string"));
  auto text = decode_json_string(*v);
  if (!text) return std::unexpected(error(key, text.error().message));
  return std::optional<std::string>{std::move(*text)};
}

// Returns the array's text as it stands; the types of its elements are not checked here.
Result<std::string_view> ArgsView::required_array(std::string_view key) const {
  auto v = required(key);
  if (!v) return v;
  if (v->front() != '[') return std::unexpected(error(key, "invalid type: " + describe_value(*v) + ", expected a sequence"));
  return *v;
}

Result<std::string_view> ArgsView::required_record(std::string_view key, std::string_view record_name) const {
  auto v = required(key);
  if (!v) return v;
  // A sequence is accepted as well, because record_as_object can turn one into an object by
  // position.
  if (v->front() != '{' && v->front() != '[')
    return std::unexpected(
        error(key, "invalid type: " + describe_value(*v) + ", expected struct " + std::string(record_name)));
  return *v;
}

// Gives a record one form, whichever way it was sent. An object is returned unchanged, with its
// keys unchecked. A sequence is matched to fields by position: ["a",2] with the fields id and n
// becomes {"id":"a","n":2}.
Result<std::string> record_as_object(std::string_view record, std::string_view record_name,
                                     std::span<const std::string_view> fields) {
  if (record.empty()) return fail("EOF while parsing a value");
  if (record.front() == '{') return std::string(record);
  if (record.front() != '[')
    return fail("invalid type: " + describe_value(record) + ", expected struct " + std::string(record_name));
  auto elements = array_elements(record);
  // The counts must agree before the loop below indexes elements by field.
  if (elements.size() != fields.size())
    return fail("invalid length " + std::to_string(elements.size()) + ", expected struct " + std::string(record_name) +
                " with " + std::to_string(fields.size()) + (fields.size() == 1 ? " element" : " elements"));
  std::string out = "{";
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k) out.push_back(',');
    out.append(kavro::json_quote(fields[k])).push_back(':');
    // The element's text is copied as it is, so numbers keep their digits and strings their
    // escapes.
    out.append(elements[k]);
  }
  out.push_back('}');
  return out;
}

}  // namespace kavro::args
