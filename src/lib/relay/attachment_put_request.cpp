/*
 * Parses the argument text of one command into a URL, headers and raw bytes in a single forward
 * pass. One cursor moves over the text, and a shared member loop walks objects and arrays while
 * its callbacks read keys, fields or bytes. Short values are cut out as spans for the JSON library
 * to check and decode; body numbers are converted in place. Problems are thrown, and the public
 * function turns them into the command's error text, so a half-filled record does not get out.
 */
#include "lib/relay/attachment_put_request.h"

#include <nlohmann/json.hpp>

#include "lib/core/command.h"

namespace kavro::relay {

namespace {

using nlohmann::json;

constexpr std::string_view kCommand = "attachment_put";
constexpr std::string_view kArgument = "input";
constexpr const char* kFields[] = {"url", "headers", "body"};

// When input_missing is set, the missing-key text is used and reason is ignored.
struct ReadError {
  std::string reason;
  bool input_missing = false;
};

// A pull reader over the argument text. The byte array, nearly all of the
// text, is read digit by digit straight into bytes; strings and the values
// that are skipped are short, and the JSON library checks and decodes them.
class ArgsReader {
 public:
  explicit ArgsReader(std::string_view text) : s_(text) {}

  // Good for one call: the cursor runs to the end of the text and the record is moved out.
  AttachmentPutRequest read() {
    if (peek() != '{') {
      // The value is still checked to its end, so `[]` is reported as a missing key but broken
      // text as a syntax error.
      value_span();
      expect_end();
      throw ReadError{{}, true};
    }
    ++i_;
    bool input_seen = false;
    members('}', [&] {
      std::string key = key_string();
      if (key == kArgument) {
        input_seen = true;
        read_record();
      } else {
        value_span();
      }
    });
    expect_end();
    // Tested after expect_end(), so a syntax error later in the text wins over the missing key.
    if (!input_seen) throw ReadError{{}, true};
    return std::move(out_);
  }

 private:
  static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  void ws() {
    while (i_ < s_.size() && is_space(s_[i_])) ++i_;
  }
  char peek() {
    ws();
    return i_ < s_.size() ? s_[i_] : '\0';
  }

  [[noreturn]] void syntax(std::string_view what) const {
    throw ReadError{"syntax error at byte " + std::to_string(i_) + ": " + std::string(what)};
  }
  [[noreturn]] static void fail(std::string reason) { throw ReadError{std::move(reason)}; }

  void expect_end() {
    // peek() also gives '\0' for a NUL byte inside the text; comparing the cursor with the size
    // tells that from the real end.
    if (peek() != '\0' || i_ != s_.size()) syntax("unexpected text after the arguments");
  }

  // The members of an object or the elements of an array after its opening
  // bracket: `each` reads one, then ',' or `close` must follow.
  template <class Each>
  void members(char close, Each each) {
    // An empty container is recognised only here. After a comma `each` must find an element, so
    // `[1,]` fails on the bracket instead of passing as a trailing comma.
    if (peek() == close) {
      ++i_;
      return;
    }
    while (true) {
      each();
      char c = peek();
      ++i_;
      if (c == close) return;
      if (c != ',') {
        // Step back so that the reported byte offset is that of the unexpected character.
        --i_;
        syntax(std::string("expected ',' or '") + close + "'");
      }
    }
  }

  void skip_string() {
    ++i_;
    while (i_ < s_.size()) {
      char c = s_[i_];
      if (c == '\\') {
        // Passes the escaped character too, so `\"` does not end the string. A backslash at the
        // very end moves the cursor beyond the text, which ends the loop and reports an
        // unterminated string.
        i_ += 2;
      } else {
        ++i_;
        if (c == '"') return;
      }
    }
    syntax("unterminated string");
  }

  // The text of the value at the cursor, checked by the JSON library; the
  // cursor moves past it.
  std::string_view value_span() {
    ws();
    const size_t start = i_;
    if (i_ >= s_.size()) syntax("expected a value");
    char c = s_[i_];
    if (c == '"') {
      skip_string();
    } else if (c == '{' || c == '[') {
      // Both bracket kinds share one counter: `[}` gets through this scan and is refused by
      // json::accept() below. Strings are skipped whole, so the bracket in `"x]"` does not count.
      int depth = 0;
      do {
        char d = s_[i_];
        if (d == '"') {
          skip_string();
          continue;
        }
        if (d == '{' || d == '[') ++depth;
        if (d == '}' || d == ']') --depth;
        ++i_;
      } while (depth > 0 && i_ < s_.size());
      if (depth > 0) syntax("unterminated value");
    } else {
      // A scalar runs to the next delimiter. If the cursor already stands on one, the span is
      // empty and refused below.
      while (i_ < s_.size() && !is_space(s_[i_]) && s_[i_] != ',' && s_[i_] != ']' && s_[i_] != '}' &&
             s_[i_] != ':') {
        ++i_;
      }
    }
    std::string_view span = s_.substr(start, i_ - start);
    if (span.empty() || !json::accept(span)) {
      i_ = start;
      syntax("malformed value");
    }
    return span;
  }

  static const char* kind_of(std::string_view span) {
    // The first character decides, which holds because value_span() has already accepted the span
    // as one JSON value.
    switch (span.front()) {
      case '"': return "string";
      case '{': return "object";
      case '[': return "array";
      case 't': case 'f': return "boolean";
      case 'n': return "null";
      default: return "number";
    }
  }

  static std::string type_error(std::string_view span, std::string_view expected, std::string_view key) {
    std::string out = "invalid type: ";
    out.append(kind_of(span)).append(", expected ").append(expected).append(" for `").append(key).append("`");
    return out;
  }

  static std::string decode(std::string_view string_span) { return json::parse(string_span).get<std::string>(); }

  std::string key_string() {
    if (peek() != '"') syntax("expected a key");
    // Decoded before any comparison, so a key spelled with escapes matches its plain form.
    std::string key = decode(value_span());
    if (peek() != ':') syntax("expected ':'");
    ++i_;
    return key;
  }

  void read_record() {
    char c = peek();
    if (c == '{') {
      ++i_;
      members('}', [&] {
        std::string key = key_string();
        for (int f = 0; f < 3; ++f) {
          // Leaves only the lambda; members() carries on with the next key.
          if (key == kFields[f]) return read_field(f);
        }
        value_span();
      });
    } else if (c == '[') {
      ++i_;
      int count = 0;
      members(']', [&] {
        // Positions follow the order of kFields. A fourth element fails before it is read, hence
        // "4 or more" rather than an exact length.
        if (count == 3) fail(length_error(4));
        read_field(count++);
      });
      if (count != 3) fail(length_error(count));
    } else {
      fail(std::string("invalid type: ") + kind_of(value_span()) + ", expected an AttachmentPutRequest object");
    }
    for (int f = 0; f < 3; ++f) {
      if (!seen_[f]) fail(std::string("missing field `") + kFields[f] + "`");
    }
  }

  void read_field(int f) {
    if (seen_[f]) fail(std::string("duplicate field `") + kFields[f] + "`");
    seen_[f] = true;
    if (f == 0) {
      std::string_view span = value_span();
      if (span.front() != '"') fail(type_error(span, "a string", "url"));
      out_.url = decode(span);
    } else if (f == 1) {
      if (peek() != '{') fail(type_error(value_span(), "an object of strings", "headers"));
      ++i_;
      members('}', [&] {
        std::string name = key_string();
        std::string_view span = value_span();
        if (span.front() != '"') fail(type_error(span, "a string", "headers." + name));
        // A repeated header name is kept as a further entry, unlike a repeated record field, which
        // is an error.
        out_.headers.emplace_back(std::move(name), decode(span));
      });
    } else {
      if (peek() != '[') fail(type_error(value_span(), "an array of bytes", "body"));
      ++i_;
      // Every byte takes at least two characters ("0,").
      out_.body.reserve((s_.size() - i_) / 2);
      members(']', [&] { read_byte(); });
    }
  }

  // One to three digits of 0..255 is the fast path; anything else is either
  // an error or not a plain byte, and value_span() judges it.
  void read_byte() {
    ws();
    const size_t start = i_;
    if (i_ < s_.size() && is_digit(s_[i_])) {
      unsigned value = static_cast<unsigned>(s_[i_++] - '0');
      // A leading zero takes no more digits. For `01` the cursor stops at the 1, `longer` becomes
      // true, and value_span() refuses the text as malformed JSON.
      if (value != 0) {
        while (i_ < s_.size() && is_digit(s_[i_]) && i_ - start < 3) value = value * 10 + (s_[i_++] - '0');
      }
      // Tells a complete byte from the start of something longer: `1000` stops after three digits
      // with another digit next, `1.5` with a point. `256` is not longer but fails the range test.
      bool longer = i_ < s_.size() && (is_digit(s_[i_]) || s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E');
      if (!longer && value <= 255) {
        out_.body.push_back(static_cast<char>(value));
        return;
      }
      // Rewind so that value_span() sees the whole number and the error can quote it.
      i_ = start;
    }
    std::string_view span = value_span();
    // Each element read so far added one byte, so the size is the index of the failing element.
    std::string at = "body[" + std::to_string(out_.body.size()) + "]";
    if (std::string_view(kind_of(span)) != "number") fail(type_error(span, "a byte (0 to 255)", at));
    // Judged by spelling, not value: `1e0` counts as floating point although it equals 1.
    bool integer = span.find_first_of(".eE") == std::string_view::npos;
    fail(std::string("invalid value: ") + (integer ? "integer `" : "floating point `") + std::string(span) +
         "`, expected a byte (0 to 255) for `" + at + "`");
  }

  static std::string length_error(int count) {
    return "invalid length " + std::to_string(count) + (count > 3 ? " or more" : "") +
           ", expected an array of 3 values";
  }

  std::string_view s_;
  size_t i_ = 0;
  AttachmentPutRequest out_;
  bool seen_[3] = {false, false, false};
};

}  // namespace

std::expected<AttachmentPutRequest, std::string> read_attachment_put_args(std::string_view args_json) {
  try {
    return ArgsReader(args_json).read();
  } catch (const ReadError& e) {
    if (e.input_missing) return std::unexpected(invalid_args(kCommand, kArgument, missing_key_reason(kCommand, kArgument)));
    return std::unexpected(invalid_args(kCommand, kArgument, e.reason));
  } catch (const json::exception& e) {
    return std::unexpected(invalid_args(kCommand, kArgument, e.what()));
  }
}

}  // namespace kavro::relay
