#include "lib/store/json_text.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kavro::store {
namespace {

// The reader recurses per level, but DepthGuard refuses a container before
// the reader descends into it, so the call stack stays bounded. Numbers
// come as their text and are converted here: the reader's own conversion
// is inexact and can read past its tables on long fractions.
constexpr unsigned kParseFlags = rapidjson::kParseNumbersAsStringsFlag;

constexpr std::string_view kNumberTooBig = "Number too big to be stored in double";

// The value of a number token that already follows the JSON grammar.
// Integers without fraction or exponent stay integers while they fit;
// everything else is the correctly rounded double. Results that would be
// infinite are refused; those below the smallest double become zero.
std::optional<JsonValue> number_value(std::string_view s) {
  const char* begin = s.data();
  const char* end = begin + s.size();
  if (s.find_first_of(".eE") == std::string_view::npos) {
    if (s.starts_with('-')) {
      std::int64_t i = 0;
      if (auto r = std::from_chars(begin, end, i); r.ec == std::errc{} && r.ptr == end) return JsonValue(i);
    } else {
      std::uint64_t u = 0;
      if (auto r = std::from_chars(begin, end, u); r.ec == std::errc{} && r.ptr == end) return JsonValue(u);
    }
  }
  double d = 0;
  const auto r = std::from_chars(begin, end, d);
  if (r.ptr != end) return std::nullopt;
  if (r.ec == std::errc{}) {
    if (!std::isfinite(d)) return std::nullopt;
    return JsonValue(d);
  }
  // Out of range: tell overflow from underflow by the decimal exponent of
  // the first significant digit.
  const bool negative = s.starts_with('-');
  const size_t e_at = s.find_first_of("eE");
  const std::string_view mantissa = s.substr(negative ? 1 : 0, e_at == std::string_view::npos ? std::string_view::npos : e_at - (negative ? 1 : 0));
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  const size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return JsonValue(negative ? -0.0 : 0.0);
  std::int64_t magnitude = first < point ? static_cast<std::int64_t>(point - first) : -static_cast<std::int64_t>(first - point) + 1;
  if (e_at != std::string_view::npos) {
    std::string_view exp = s.substr(e_at + 1);
    const bool exp_negative = exp.starts_with('-');
    if (exp.starts_with('-') || exp.starts_with('+')) exp.remove_prefix(1);
    std::int64_t e = 0;
    for (char c : exp) e = std::min<std::int64_t>(e * 10 + (c - '0'), 1'000'000'000);
    magnitude += exp_negative ? -e : e;
  }
  if (magnitude > 0) return std::nullopt;
  return JsonValue(negative ? -0.0 : 0.0);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The length of the number token at `at` by the JSON grammar; 0 when none
// starts there.
size_t number_token_length(std::string_view text, size_t at) {
  size_t i = at;
  auto digits = [&] {
    const size_t from = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    return i - from;
  };
  if (i < text.size() && text[i] == '-') ++i;
  if (i < text.size() && text[i] == '0') {
    ++i;
  } else if (digits() == 0) {
    return 0;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (digits() == 0) return 0;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return 0;
  }
  return i - at;
}

// Whether the reader may refuse the token before its value is known: it
// adds up the integer part in a double and gives up past 308 digits, and
// gives up on a positive exponent past 308 whatever the digits before it
// ("0e400").
bool reader_may_refuse(std::string_view token) {
  const size_t start = token.starts_with('-') ? 1 : 0;
  size_t integer = start;
  while (integer < token.size() && is_digit(token[integer])) ++integer;
  if (integer - start > 308) return true;
  const size_t e = token.find_first_of("eE");
  if (e == std::string_view::npos || token[e + 1] == '-') return false;
  std::uint64_t exponent = 0;
  for (size_t i = token[e + 1] == '+' ? e + 2 : e + 1; i < token.size(); ++i) {
    exponent = std::min<std::uint64_t>(exponent * 10 + static_cast<unsigned>(token[i] - '0'), 1'000'000);
  }
  return exponent > 308;
}

// The text with every number token the reader would refuse although its
// value is a double (number_value decides) replaced by a zero of the same
// length ("0.000", "-0.00"); `ends` gets the end offset of each. Nothing
// when there is none. Strings are left as they are.
std::optional<std::string> with_followable_numbers(std::string_view text, std::vector<size_t>& ends) {
  std::optional<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
      ++i;
      continue;
    }
    const size_t length = c == '-' || is_digit(c) ? number_token_length(text, i) : 0;
    if (length == 0) {
      ++i;
      continue;
    }
    const std::string_view token = text.substr(i, length);
    if (reader_may_refuse(token) && number_value(token)) {
      if (!out) out.emplace(text);
      const size_t sign = token.starts_with('-') ? 1 : 0;
      // Candidates are at least five bytes long ("0e309").
      out->replace(i + sign, length - sign, "0." + std::string(length - sign - 2, '0'));
      ends.push_back(i + length);
    }
    i += length;
  }
  return out;
}

bool is_high_surrogate(unsigned u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(unsigned u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The four hex digits of a \u escape at `at` (the backslash); -1 when it is none.
int escape_unit(std::string_view text, size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  unsigned u = 0;
  const auto r = std::from_chars(text.data() + at + 2, text.data() + at + 6, u, 16);
  return r.ec == std::errc{} && r.ptr == text.data() + at + 6 ? static_cast<int>(u) : -1;
}

// The text with every escape of a lone surrogate (half of a pair, as
// JavaScript writes a cut emoji) replaced by the escape of U+FFFD, which
// has the same length, so offsets in messages stay true. Nothing when the
// text holds none.
std::optional<std::string> replace_lone_surrogates(std::string_view text) {
  std::optional<std::string> out;
  for (size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at)) {
    const int unit = escape_unit(text, at);
    if (unit < 0) {
      at += 2;  // any other escape, the escaped byte included
      continue;
    }
    const auto u = static_cast<unsigned>(unit);
    if (is_high_surrogate(u)) {
      const int next = escape_unit(text, at + 6);
      if (next >= 0 && is_low_surrogate(static_cast<unsigned>(next))) {
        at += 12;
        continue;
      }
    }
    if (is_high_surrogate(u) || is_low_surrogate(u)) {
      if (!out) out.emplace(text);
      out->replace(at + 2, 4, "fffd");
    }
    at += 6;
  }
  return out;
}

// A length-bounded stream; a NUL inside the text reads as its end, which the
// end check after parsing turns into an error.
using TextStream = rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream>;

// Forwards SAX events to the document and stops the parse past the depth limit.
// Where a text's numbers were rewritten (with_followable_numbers): the
// reader then meets the rewritten token, and its value is read from the
// original text, found by where the stream stands right after the token.
struct NumberOrigins {
  std::string_view original;
  std::span<const size_t> ends;
  const TextStream* stream = nullptr;
  size_t next = 0;

  std::string_view token(std::string_view seen) {
    if (next < ends.size() && stream->Tell() == ends[next]) return original.substr(ends[next++] - seen.size(), seen.size());
    return seen;
  }
};

class DepthGuard {
 public:
  DepthGuard(JsonDocument& doc, NumberOrigins* origins) : doc_(doc), origins_(origins) {}
  bool too_deep() const { return too_deep_; }

  bool Null() { return doc_.Null(); }
  bool Bool(bool b) { return doc_.Bool(b); }
  bool Int(int i) { return doc_.Int(i); }
  bool Uint(unsigned u) { return doc_.Uint(u); }
  bool Int64(int64_t i) { return doc_.Int64(i); }
  bool Uint64(uint64_t u) { return doc_.Uint64(u); }
  bool Double(double d) { return doc_.Double(d); }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    std::string_view token(s, n);
    if (origins_) token = origins_->token(token);
    std::optional<JsonValue> number = number_value(token);
    if (!number) {
      number_too_big_ = true;
      return false;
    }
    if (number->IsDouble()) return doc_.Double(number->GetDouble());
    return number->IsUint64() ? doc_.Uint64(number->GetUint64()) : doc_.Int64(number->GetInt64());
  }
  bool number_too_big() const { return number_too_big_; }
  bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
  bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc_.Key(s, n, copy); }
  bool StartObject() { return enter() && doc_.StartObject(); }
  bool EndObject(rapidjson::SizeType n) { --depth_; return doc_.EndObject(n); }
  bool StartArray() { return enter() && doc_.StartArray(); }
  bool EndArray(rapidjson::SizeType n) { --depth_; return doc_.EndArray(n); }

 private:
  bool enter() {
    if (++depth_ > kMaxJsonDepth) too_deep_ = true;
    return !too_deep_;
  }
  JsonDocument& doc_;
  NumberOrigins* origins_;
  int depth_ = 0;
  bool too_deep_ = false;
  bool number_too_big_ = false;
};

// Walks a text until it reaches the value at a path (or that container's
// close) and notes the byte offset there.
class PathLocator : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, PathLocator> {
 public:
  PathLocator(const JsonFault& fault, const TextStream& stream) : fault_(fault), stream_(stream) {}
  bool found() const { return found_; }
  size_t offset() const { return offset_; }

  bool Default() { return value_done(begin_value()); }
  bool String(const char*, rapidjson::SizeType, bool) { return Default(); }
  bool Key(const char*, rapidjson::SizeType, bool) { return true; }
  bool StartObject() { return start_container(); }
  bool StartArray() { return start_container(); }
  bool EndObject(rapidjson::SizeType) { return end_container(); }
  bool EndArray(rapidjson::SizeType) { return end_container(); }

 private:
  // True when the value that starts now is the target.
  bool begin_value() const {
    return !fault_.at_end && open_.size() == fault_.path.size() && std::equal(open_.begin(), open_.end(), fault_.path.begin());
  }
  bool value_done(bool is_target) {
    if (is_target) return stop();
    if (!open_.empty()) ++open_.back();
    return true;
  }
  bool start_container() {
    if (begin_value()) return stop();
    // A container's own path is the child indices that lead to it.
    path_of_open_.push_back(open_);
    open_.push_back(0);
    return true;
  }
  bool end_container() {
    open_.pop_back();
    JsonPath self = std::move(path_of_open_.back());
    path_of_open_.pop_back();
    if (fault_.at_end && self == fault_.path) return stop();
    if (!open_.empty()) ++open_.back();
    return true;
  }
  bool stop() {
    found_ = true;
    offset_ = stream_.Tell();
    return false;
  }

  const JsonFault& fault_;
  const TextStream& stream_;
  JsonPath open_;  // child index within each open container
  std::vector<JsonPath> path_of_open_;
  bool found_ = false;
  size_t offset_ = 0;
};

}  // namespace

std::string position_text(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
  size_t line_start = text.rfind('\n', offset == 0 ? std::string_view::npos : offset - 1);
  line_start = line_start == std::string_view::npos ? 0 : line_start + 1;
  if (offset > 0 && text[offset - 1] == '\n') line_start = offset;
  return " at line " + std::to_string(line) + " column " + std::to_string(offset - line_start + 1);
}

Result<std::shared_ptr<JsonDocument>> parse_json(std::string_view text) {
  // The stream below would skip a byte-order mark; a store text has none.
  if (text.starts_with("\xEF\xBB\xBF")) return fail("Invalid value" + position_text(text, 0));
  // The reader would turn a lone surrogate into bytes that are not UTF-8
  // (or refuse it); it reads as U+FFFD instead.
  const std::optional<std::string> repaired = replace_lone_surrogates(text);
  const std::string_view input = repaired ? std::string_view(*repaired) : text;
  std::shared_ptr<JsonDocument> doc;
  rapidjson::ParseResult result;
  bool too_deep = false;
  bool too_big = false;
  size_t end = 0;
  auto read = [&](std::string_view source, std::span<const size_t> rewritten) {
    doc = std::make_shared<JsonDocument>();
    rapidjson::MemoryStream memory(source.data(), source.size());
    TextStream stream(memory);
    NumberOrigins origins{input, rewritten, &stream};
    auto generate = [&](JsonDocument& target) {
      DepthGuard guard(target, rewritten.empty() ? nullptr : &origins);
      rapidjson::Reader reader;
      result = reader.Parse<kParseFlags>(stream, guard);
      too_deep = guard.too_deep();
      too_big = guard.number_too_big();
      return !result.IsError();
    };
    doc->Populate(generate);
    end = stream.Tell();
  };
  read(input, {});
  // Only then is the text searched for numbers the reader cannot follow.
  std::vector<size_t> rewritten;
  std::optional<std::string> followable;
  if (result.Code() == rapidjson::kParseErrorNumberTooBig) followable = with_followable_numbers(input, rewritten);
  if (followable) read(*followable, rewritten);
  if (too_deep) return fail("recursion limit exceeded" + position_text(text, result.Offset()));
  if (too_big) return fail(std::string(kNumberTooBig) + position_text(text, result.Offset()));
  if (result.IsError()) {
    std::string reason = rapidjson::GetParseError_En(result.Code());
    if (!reason.empty() && reason.back() == '.') reason.pop_back();
    return fail(reason + position_text(text, result.Offset()));
  }
  if (end != text.size()) return fail("trailing characters" + position_text(text, end));
  return doc;
}

std::string describe_fault(std::string_view text, const JsonFault& fault) {
  const std::optional<std::string> repaired = replace_lone_surrogates(text);
  if (repaired) text = *repaired;
  std::optional<size_t> at;
  auto locate = [&](std::string_view source) {
    rapidjson::MemoryStream memory(source.data(), source.size());
    TextStream stream(memory);
    PathLocator locator(fault, stream);
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<kParseFlags>(stream, locator);
    if (locator.found()) at = locator.offset();
    return result.Code();
  };
  // The fault lies past a number the reader cannot follow: walk the text
  // with such numbers rewritten, as parse_json read it.
  std::vector<size_t> rewritten;
  if (locate(text) == rapidjson::kParseErrorNumberTooBig && !at) {
    if (auto followable = with_followable_numbers(text, rewritten)) locate(*followable);
  }
  // The reader reports a value (or a container's end) once past it; name
  // its last byte.
  size_t end = at.value_or(text.size());
  end = end == 0 ? 0 : end - 1;
  return fault.reason + position_text(text, end);
}

bool is_valid_utf8(std::string_view text, size_t* bad_offset) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // ASCII runs dominate; check eight bytes at a time.
    if (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      if (bad_offset) *bad_offset = i;
      return false;
    }
    if (i + len > n) {
      if (bad_offset) *bad_offset = i;
      return false;
    }
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) {
        if (bad_offset) *bad_offset = i;
        return false;
      }
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (overlong || surrogate || cp > 0x10FFFF) {
      if (bad_offset) *bad_offset = i;
      return false;
    }
    i += len;
  }
  return true;
}

std::string_view json_type_name(const JsonValue& value) {
  switch (value.GetType()) {
    case rapidjson::kNullType: return "null";
    case rapidjson::kFalseType:
    case rapidjson::kTrueType: return "a boolean";
    case rapidjson::kObjectType: return "an object";
    case rapidjson::kArrayType: return "an array";
    case rapidjson::kStringType: return "a string";
    case rapidjson::kNumberType: return value.IsDouble() ? "a floating-point number" : "an integer";
  }
  return "a value";
}

// ---- writer ----

namespace {

// Writes through a raw cursor: large records are written a few bytes at a
// time, and std::string's per-append checks dominate otherwise. In chunk
// mode the buffer is handed to the target and reused once it is full.
class Sink {
 public:
  explicit Sink(std::string& out) : out_(out) {
    const size_t used = out_.size();
    extend(out_.capacity() > used + 4096 ? out_.capacity() : used + 4096);
    p_ = out_.data() + used;
    end_ = out_.data() + out_.size();
  }
  Sink(std::string& buffer, TextTarget& target, size_t chunk) : out_(buffer), target_(&target), chunk_(chunk) {
    extend(std::max(out_.capacity(), chunk_));
    p_ = out_.data();
    end_ = p_ + chunk_;
  }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  ~Sink() { out_.resize(target_ ? 0 : static_cast<size_t>(p_ - out_.data())); }

  // Room for `n` more bytes; the cursor stays valid until the next call.
  char* room(size_t n) {
    if (static_cast<size_t>(end_ - p_) < n) make_room(n);
    return p_;
  }
  void advance(char* to) { p_ = to; }
  void put(char c) { *room(1) = c, ++p_; }
  void put(std::string_view s) {
    std::memcpy(room(s.size()), s.data(), s.size());
    p_ += s.size();
  }
  int finish() {
    if (target_) drain();
    return error_;
  }
  // Adds a long finished text; in chunk mode it goes to the target whole.
  void pass(std::string_view text) {
    if (!target_) {
      put(text);
      return;
    }
    drain();
    if (error_ == 0 && !text.empty()) error_ = target_->take(text);
  }

 private:
  void make_room(size_t n) {
    if (!target_) {
      const size_t used = static_cast<size_t>(p_ - out_.data());
      extend(std::max(out_.size() * 2, used + n));
      p_ = out_.data() + used;
      return;
    }
    drain();
    const size_t want = std::max(chunk_, n);
    if (out_.size() < want) extend(want);
    p_ = out_.data();
    end_ = p_ + want;
  }
  // Hands the buffered bytes over; after a failure they are dropped.
  void drain() {
    const size_t used = static_cast<size_t>(p_ - out_.data());
    if (used > 0 && error_ == 0) error_ = target_->take({out_.data(), used});
    p_ = out_.data();
  }
  // Lengthens the string without filling the new bytes; the cursor writes them.
  void extend(size_t size) {
    out_.resize_and_overwrite(size, [](char*, size_t n) { return n; });
    end_ = out_.data() + out_.size();
  }
  std::string& out_;
  TextTarget* target_ = nullptr;
  size_t chunk_ = 0;
  int error_ = 0;
  char* p_;
  char* end_;
};

// Bytes that a JSON string cannot hold as they are: quote, backslash, controls.
struct EscapeTable {
  bool escape[256] = {};
  constexpr EscapeTable() {
    for (int c = 0; c < 256; ++c) escape[c] = c < 0x20 || c == '"' || c == '\\';
  }
};
constexpr EscapeTable kEscape;

// Whether any byte of `w` is below 0x20, a quote or a backslash (the usual
// bit tricks for "has a byte less than n" and "has a zero byte").
inline bool needs_escape_any(uint64_t w) {
  constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
  auto has_zero = [](uint64_t v) { return (v - ones) & ~v & highs; };
  const uint64_t below_space = (w - ones * 0x20) & ~w & highs;
  return (below_space | has_zero(w ^ (ones * '"')) | has_zero(w ^ (ones * '\\'))) != 0;
}

// Room a string literal may need: every byte as \u00XX, and the quotes.
inline size_t string_room(std::string_view text) { return text.size() * 6 + 2; }

// Writes `text` as a string literal at `p` (string_room bytes free) and
// answers the end.
char* write_string(char* p, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  *p++ = '"';
  const char* in = text.data();
  const char* end = in + text.size();
#ifdef __SSE2__
  // Sixteen bytes at a time while none of them needs escaping.
  const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), last_control = _mm_set1_epi8(0x1F);
  while (end - in >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(v, last_control), last_control);
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)), control);
    if (_mm_movemask_epi8(hit) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    p += 16;
    in += 16;
  }
#endif
  // Eight bytes at a time while none of them needs escaping.
  while (end - in >= 8) {
    uint64_t w;
    std::memcpy(&w, in, 8);
    if (needs_escape_any(w)) break;
    std::memcpy(p, in, 8);
    p += 8;
    in += 8;
  }
  for (; in < end; ++in) {
    const auto c = static_cast<unsigned char>(*in);
    if (!kEscape.escape[c]) {
      *p++ = static_cast<char>(c);
      continue;
    }
    *p++ = '\\';
    switch (c) {
      case '"': *p++ = '"'; break;
      case '\\': *p++ = '\\'; break;
      case '\b': *p++ = 'b'; break;
      case '\f': *p++ = 'f'; break;
      case '\n': *p++ = 'n'; break;
      case '\r': *p++ = 'r'; break;
      case '\t': *p++ = 't'; break;
      default:
        *p++ = 'u';
        *p++ = '0';
        *p++ = '0';
        *p++ = kHex[c >> 4];
        *p++ = kHex[c & 15];
    }
  }
  *p++ = '"';
  return p;
}

void put_string(Sink& sink, std::string_view text) {
  sink.advance(write_string(sink.room(string_room(text)), text));
}

void put_double(Sink& sink, double d) {
  char* p = sink.room(40);
  // Shortest text that reads back to the same double; 2.0 stays a float.
  std::to_chars_result r = std::to_chars(p, p + 40, d);
  if (std::string_view(p, static_cast<size_t>(r.ptr - p)).find_first_of(".eEn") == std::string_view::npos) {
    *r.ptr++ = '.';
    *r.ptr++ = '0';
  }
  sink.advance(r.ptr);
}

template <class Integer>
void put_integer(Sink& sink, Integer n) {
  char* p = sink.room(24);
  sink.advance(std::to_chars(p, p + 24, n).ptr);
}

enum class Kind { Null, False, True, Number, String, Array, Object };

// How TreeWriter reads a rapidjson tree.
class RapidTree {
 public:
  using Ref = const JsonValue&;
  // What a thread keeps of a value to write it later.
  using Held = const JsonValue*;
  static Held hold(Ref v) { return &v; }
  static Ref get(Held v) { return *v; }

  static Kind kind(Ref v) {
    switch (v.GetType()) {
      case rapidjson::kNullType: return Kind::Null;
      case rapidjson::kFalseType: return Kind::False;
      case rapidjson::kTrueType: return Kind::True;
      case rapidjson::kNumberType: return Kind::Number;
      case rapidjson::kStringType: return Kind::String;
      case rapidjson::kArrayType: return Kind::Array;
      case rapidjson::kObjectType: return Kind::Object;
    }
    return Kind::Null;
  }
  static bool is_open_container(Ref v) { return (v.IsArray() && !v.Empty()) || (v.IsObject() && !v.ObjectEmpty()); }
  static std::string_view string(Ref v) { return as_view(v); }
  static std::optional<size_t> array_size(Ref v) { return v.Size(); }
  static void number(Sink& sink, Ref v) {
    if (v.IsUint64()) {
      put_integer(sink, v.GetUint64());
    } else if (v.IsInt64()) {
      put_integer(sink, v.GetInt64());
    } else {
      put_double(sink, v.GetDouble());
    }
  }
  template <class Each>
  static void elements(Ref v, Each&& each) {
    for (const auto& e : v.GetArray()) each(e);
  }

  class Members {
   public:
    Members(RapidTree&, Ref v) : members_(&*v.MemberBegin()), count_(v.MemberCount()) {}
    size_t size() const { return count_; }
    std::string_view name(size_t i) const { return as_view(members_[i].name); }
    Ref value(size_t i) const { return members_[i].value; }

   private:
    const JsonValue::Member* members_;
    size_t count_;
  };
};


// How TreeWriter reads simdjson's parse. Notes the zero doubles it meets.
class DomTree {
 public:
  using Ref = simdjson::dom::element;
  using Held = simdjson::dom::element;
  static Held hold(Ref v) { return v; }
  static Ref get(Held v) { return v; }

  explicit DomTree(ZeroDoubles* zeros) : zeros_(zeros) {}

  static Kind kind(Ref v) {
    using simdjson::dom::element_type;
    switch (v.type()) {
      case element_type::NULL_VALUE: return Kind::Null;
      case element_type::BOOL: return v.get_bool().value_unsafe() ? Kind::True : Kind::False;
      case element_type::INT64:
      case element_type::UINT64:
      case element_type::DOUBLE: return Kind::Number;
      case element_type::STRING: return Kind::String;
      case element_type::ARRAY: return Kind::Array;
      case element_type::OBJECT: return Kind::Object;
    }
    return Kind::Null;
  }
  // simdjson's counts stop at 0xFFFFFF but are exact at zero.
  static bool is_open_container(Ref v) {
    if (v.is_array()) return v.get_array().value_unsafe().size() != 0;
    return v.is_object() && v.get_object().value_unsafe().size() != 0;
  }
  static std::string_view string(Ref v) { return v.get_string().value_unsafe(); }
  static std::optional<size_t> array_size(Ref v) {
    const size_t n = v.get_array().value_unsafe().size();
    if (n >= 0xFFFFFF) return std::nullopt;  // where simdjson stops counting
    return n;
  }
  void number(Sink& sink, Ref v) {
    using simdjson::dom::element_type;
    switch (v.type()) {
      case element_type::INT64: put_integer(sink, v.get_int64().value_unsafe()); return;
      case element_type::UINT64: put_integer(sink, v.get_uint64().value_unsafe()); return;
      default: break;
    }
    const double d = v.get_double().value_unsafe();
    if (d == 0 && std::signbit(d)) zeros_->negative.store(true, std::memory_order_relaxed);
    put_double(sink, d);
  }
  template <class Each>
  static void elements(Ref v, Each&& each) {
    const simdjson::dom::array array = v.get_array().value_unsafe();
    for (simdjson::dom::element e : array) each(e);
  }

  struct Member {
    std::string_view name;
    simdjson::dom::element value;
  };

  // An object's members, gathered on a stack shared by every level so that
  // they can be taken in any order; they leave it with this.
  class Members {
   public:
    Members(DomTree& tree, Ref v) : stack_(tree.members_), base_(stack_.size()) {
      const simdjson::dom::object object = v.get_object().value_unsafe();
      for (simdjson::dom::key_value_pair m : object) stack_.push_back({m.key, m.value});
      count_ = stack_.size() - base_;
    }
    ~Members() { stack_.resize(base_); }
    Members(const Members&) = delete;
    Members& operator=(const Members&) = delete;
    size_t size() const { return count_; }
    std::string_view name(size_t i) const { return stack_[base_ + i].name; }
    Ref value(size_t i) const { return stack_[base_ + i].value; }

   private:
    std::vector<Member>& stack_;
    size_t base_;
    size_t count_ = 0;
  };

 private:
  ZeroDoubles* zeros_;
  std::vector<Member> members_;
};


template <class Tree>
class TreeWriter {
 public:
  using Ref = typename Tree::Ref;

  TreeWriter(Sink& sink, Tree tree) : sink_(sink), tree_(std::move(tree)) {}

  void top(Ref v, bool pretty, int level) {
    pretty_ = pretty;
    value(v, level);
  }

  // A large value is written in parts: its "items" are the values two
  // levels below it (or nearer where a level has no containers), and a part
  // is a run of items with the text before each; the last part also takes
  // the closing text. The parts put together are exactly value()'s text.
  struct Part {
    size_t from = 0, to = 0, total = 0;
    size_t next = 0;  // the item the walk is at
    const std::atomic<bool>* stop = nullptr;  // set when the text is no longer wanted
    bool owns_item() const { return next >= from && next < to; }
    bool owns_text() const { return owns_item() || (next == total && to == total); }
  };
  static constexpr int kPartDepth = 2;

  size_t count_items(Ref v, int depth = 0) {
    if (depth == kPartDepth || !Tree::is_open_container(v)) return 1;
    size_t n = 0;
    if (Tree::kind(v) == Kind::Array) {
      // Just above the items each element is one.
      if (depth + 1 == kPartDepth) {
        if (auto size = Tree::array_size(v)) return *size;
      }
      Tree::elements(v, [&](Ref e) { n += count_items(e, depth + 1); });
      return n;
    }
    const typename Tree::Members members(tree_, v);
    // A copy: the shape's slot may be taken by another key sequence below.
    const std::vector<uint32_t> emit = shape_of(members).emit;
    for (uint32_t i : emit) n += count_items(members.value(i), depth + 1);
    return n;
  }

  void write_part(Ref v, bool pretty, int level, Part& part, int depth = 0) {
    pretty_ = pretty;
    if (depth == kPartDepth || !Tree::is_open_container(v)) {
      if (part.owns_item() && !(part.stop && part.stop->load(std::memory_order_relaxed))) value(v, level);
      ++part.next;
      return;
    }
    if (depth > 0) {
      // Passed over when it holds none of the part's items nor is closed by one.
      const size_t items = count_items(v, depth);
      if (part.next + items < part.from || part.next >= part.to) {
        part.next += items;
        return;
      }
    }
    const bool is_array = Tree::kind(v) == Kind::Array;
    if (part.owns_text()) sink_.put(is_array ? '[' : '{');
    bool first = true;
    if (is_array) {
      Tree::elements(v, [&](Ref e) {
        if (part.owns_text()) separator(first, level + 1);
        first = false;
        write_part(e, pretty, level + 1, part, depth + 1);
      });
    } else {
      const typename Tree::Members members(tree_, v);
      // A copy: the shape's slot may be taken by another key sequence below.
      const std::vector<uint32_t> emit = shape_of(members).emit;
      for (uint32_t i : emit) {
        if (part.owns_text()) {
          separator(first, level + 1);
          put_key(members.name(i));
        }
        first = false;
        write_part(members.value(i), pretty, level + 1, part, depth + 1);
      }
    }
    if (part.owns_text()) close(is_array ? ']' : '}', level);
  }

 private:
  void value(Ref v, int level) {
    switch (Tree::kind(v)) {
      case Kind::Null: sink_.put("null"); break;
      case Kind::False: sink_.put("false"); break;
      case Kind::True: sink_.put("true"); break;
      case Kind::Number: tree_.number(sink_, v); break;
      case Kind::String: put_string(sink_, Tree::string(v)); break;
      case Kind::Array: array(v, level); break;
      case Kind::Object: object(v, level); break;
    }
  }

  // The separator before an element: a comma unless first, then in pretty
  // form a line break and the indentation.
  void separator(bool first, int level) {
    static constexpr std::string_view kSpaces =
        "                                                                                                    "
        "                                                                                                    "
        "                                                                ";
    if (!pretty_) {
      if (!first) sink_.put(',');
      return;
    }
    const size_t indent = std::min(static_cast<size_t>(level) * 2, kSpaces.size());
    char* p = sink_.room(kSpaces.size() + 2);
    if (!first) *p++ = ',';
    *p++ = '\n';
    // A fixed-size copy is a few vector stores; the bytes past the indent
    // are overwritten by what follows.
    if (indent <= 32) {
      std::memcpy(p, kSpaces.data(), 32);
    } else {
      std::memcpy(p, kSpaces.data(), indent);
    }
    sink_.advance(p + indent);
  }
  // A member's key and what follows it ("key": or "key":).
  void put_key(std::string_view name) {
    char* p = write_string(sink_.room(string_room(name) + 2), name);
    *p++ = ':';
    if (pretty_) *p++ = ' ';
    sink_.advance(p);
  }
  void close(char bracket, int level) {
    if (pretty_) separator(true, level);
    sink_.put(bracket);
  }

  void array(Ref v, int level) {
    if (!Tree::is_open_container(v)) {
      sink_.put("[]");
      return;
    }
    sink_.put('[');
    bool first = true;
    Tree::elements(v, [&](Ref e) {
      separator(first, level + 1);
      first = false;
      value(e, level + 1);
    });
    close(']', level);
  }

  void object(Ref v, int level) {
    if (!Tree::is_open_container(v)) {
      sink_.put("{}");
      return;
    }
    const typename Tree::Members members(tree_, v);
    // The members to write in order, on a scratch stack shared by all levels
    // (the shape entry may be replaced while the values are written).
    const Shape& shape = shape_of(members);
    const size_t base = order_.size();
    order_.insert(order_.end(), shape.emit.begin(), shape.emit.end());
    const size_t end = order_.size();
    sink_.put('{');
    for (size_t k = base; k < end; ++k) {
      const uint32_t i = order_[k];
      separator(k == base, level + 1);
      put_key(members.name(i));
      value(members.value(i), level + 1);
    }
    order_.resize(base);
    close('}', level);
  }

  // A sequence of keys and the order its members are written in: ascending
  // byte order of the keys, and of equal keys only the last.
  struct Shape {
    std::vector<std::string_view> names;
    std::vector<uint32_t> emit;
  };

  // Records of one collection repeat the same keys in the same order, so
  // the order found for a key sequence is kept and reused.
  const Shape& shape_of(const typename Tree::Members& members) {
    const size_t count = members.size();
    const std::string_view first = members.name(0), last = members.name(count - 1);
    const size_t slot = (count * 31 + first.size() * 7 + last.size() + (first.empty() ? 0u : static_cast<unsigned char>(first[0]))) % kShapeSlots;
    Shape& shape = shapes_[slot];
    if (shape.names.size() == count) {
      bool same = true;
      for (size_t i = 0; i < count && same; ++i) same = shape.names[i] == members.name(i);
      if (same) return shape;
    }
    shape.names.clear();
    for (size_t i = 0; i < count; ++i) shape.names.push_back(members.name(i));
    std::vector<uint32_t>& order = shape.emit;
    order.resize(count);
    for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(i);
    auto less = [&](uint32_t a, uint32_t b) { return key_less(shape.names[a], shape.names[b]); };
    std::stable_sort(order.begin(), order.end(), less);
    // Of equal keys the stable sort keeps source order; the last one wins.
    size_t kept = 0;
    for (size_t k = 0; k < count; ++k) {
      if (k + 1 < count && shape.names[order[k + 1]] == shape.names[order[k]]) continue;
      order[kept++] = order[k];
    }
    order.resize(kept);
    return shape;
  }

  // Byte order; keys are short and usually differ early, so no memcmp call.
  static bool key_less(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }

  static constexpr size_t kShapeSlots = 64;
  bool pretty_ = false;
  Sink& sink_;
  Tree tree_;
  std::vector<uint32_t> order_;
  Shape shapes_[kShapeSlots];
};

}  // namespace

namespace {

// Values with at least this many items (see TreeWriter::Part) are written
// in parts by several threads, each part into its own buffer.
constexpr size_t kMinItemsPerPart = 1024;
constexpr size_t kMaxParts = 32;
constexpr size_t kMaxThreads = 8;

// The buffers of the parts, kept for the next large value: fresh memory
// costs more than writing into it.
std::mutex part_buffers_mutex;
std::vector<std::string> part_buffers;  // guarded by part_buffers_mutex
constexpr size_t kKeepPartBufferUpTo = size_t{64} << 20;

std::string take_part_buffer() {
  std::lock_guard lock(part_buffers_mutex);
  if (part_buffers.empty()) return {};
  std::string b = std::move(part_buffers.back());
  part_buffers.pop_back();
  return b;
}

void give_back_part_buffer(std::string b) {
  if (b.capacity() > kKeepPartBufferUpTo) return;
  b.clear();
  std::lock_guard lock(part_buffers_mutex);
  if (part_buffers.size() < kMaxParts) part_buffers.push_back(std::move(b));
}

size_t thread_count() {
  return std::min<size_t>(kMaxThreads, std::max(1u, std::thread::hardware_concurrency()));
}

// How many parts a value of `items` items is written in (below 2: one).
size_t part_count(size_t items) {
  if (thread_count() < 2) return 1;
  return std::min(items / kMinItemsPerPart, kMaxParts);
}

struct SplitPart {
  size_t from = 0, to = 0, total = 0;
};

std::vector<SplitPart> split_items(size_t items, size_t parts) {
  std::vector<SplitPart> split(parts);
  for (size_t i = 0; i < parts; ++i) split[i] = {items * i / parts, items * (i + 1) / parts, items};
  return split;
}

// The texts of parts written on their own threads.
class PartTexts {
 public:
  virtual ~PartTexts() = default;
  // Waits for part `i` and answers its text.
  virtual std::string_view text(size_t i) = 0;
};

// Writes parts of a value on a few threads, each taking every n-th part in
// order, so the first parts are done early and can be passed on while the
// rest are written.
template <class Tree>
class PartWorkers final : public PartTexts {
 public:
  PartWorkers(typename Tree::Ref v, const Tree& tree, bool pretty, int level, std::span<const SplitPart> parts,
              const std::atomic<bool>* stop) {
    for (const auto& part : parts) {
      Work& w = work_.emplace_back();
      w.buffer = take_part_buffer();
      w.part = {part.from, part.to, part.total, 0, stop};
    }
    const size_t threads = std::min(work_.size(), thread_count());
    for (size_t t = 0; t < threads; ++t) {
      threads_.emplace_back([this, t, threads, held = Tree::hold(v), tree, pretty, level] {
        for (size_t i = t; i < work_.size(); i += threads) {
          Work& w = work_[i];
          try {
            Sink sink(w.buffer);
            TreeWriter<Tree>(sink, tree).write_part(Tree::get(held), pretty, level, w.part);
          } catch (...) {
            w.error = std::current_exception();
          }
          w.done.store(true, std::memory_order_release);
          w.done.notify_one();
        }
      });
    }
  }
  ~PartWorkers() override {
    for (std::jthread& t : threads_) t.join();
    for (Work& w : work_) give_back_part_buffer(std::move(w.buffer));
  }
  std::string_view text(size_t i) override {
    Work& w = work_[i];
    w.done.wait(false, std::memory_order_acquire);
    if (w.error) std::rethrow_exception(w.error);
    return w.buffer;
  }

 private:
  struct Work {
    typename TreeWriter<Tree>::Part part;
    std::string buffer;
    std::exception_ptr error;
    std::atomic<bool> done{false};
  };
  std::deque<Work> work_;
  std::vector<std::jthread> threads_;
};

}  // namespace

struct JsonPrewrite::Impl {
  const void* value = nullptr;  // which value this is the text of
  bool pretty = false;
  int indent = 0;
  std::atomic<bool> stop{false};
  size_t parts = 0;  // none: not written ahead
  // Declared last: its threads are joined before the rest goes.
  std::unique_ptr<PartTexts> workers;

  // Counting the items is quick (the arrays that hold them know their
  // length); the parts are then written on the workers' threads.
  template <class Tree>
  void start(typename Tree::Ref v, const Tree& tree) {
    try {
      std::string unused;
      Sink sink(unused);
      const size_t items = TreeWriter<Tree>(sink, tree).count_items(v);
      const size_t n = part_count(items);
      if (n < 2) return;
      workers = std::make_unique<PartWorkers<Tree>>(v, tree, pretty, indent, split_items(items, n), &stop);
      parts = n;
    } catch (...) {
      // Not written ahead: the writer writes the value itself.
      workers.reset();
      parts = 0;
    }
  }
  bool planned() const { return parts > 0; }
};

JsonPrewrite::JsonPrewrite(const JsonValue& value, bool pretty, int indent) : impl_(std::make_unique<Impl>()) {
  impl_->value = &value;
  impl_->pretty = pretty;
  impl_->indent = indent;
  impl_->start(value, RapidTree());
}

JsonPrewrite::JsonPrewrite(const simdjson::dom::element& value, bool pretty, int indent, ZeroDoubles& zeros)
    : impl_(std::make_unique<Impl>()) {
  impl_->value = &value;
  impl_->pretty = pretty;
  impl_->indent = indent;
  impl_->start(value, DomTree(&zeros));
}

JsonPrewrite::~JsonPrewrite() { impl_->stop = true; }

bool JsonPrewrite::wait() {
  if (!impl_->planned()) return false;
  for (size_t i = 0; i < impl_->parts; ++i) impl_->workers->text(i);
  return true;
}

struct JsonWriter::Impl {
  explicit Impl(std::string& out) : sink(out) {}
  Impl(std::string& buffer, TextTarget& target, size_t chunk) : sink(buffer, target, chunk), streaming(true) {}

  template <class Tree>
  void value(typename Tree::Ref v, const void* identity, TreeWriter<Tree>& tree_writer, const Tree& tree, bool pretty,
             int indent) {
    if (ahead && ahead->value == identity && ahead->pretty == pretty && ahead->indent == indent && ahead->planned()) {
      for (size_t i = 0; i < ahead->parts; ++i) sink.pass(ahead->workers->text(i));
      return;
    }
    const size_t items = streaming ? tree_writer.count_items(v) : 0;
    const size_t parts = part_count(items);
    if (parts < 2) {
      tree_writer.top(v, pretty, indent);
      return;
    }
    auto split = split_items(items, parts);
    PartWorkers<Tree> workers(v, tree, pretty, indent, std::span(split).subspan(1), nullptr);
    // This thread writes the first part straight into the stream, so the
    // disk gets its first chunks meanwhile.
    typename TreeWriter<Tree>::Part first{split[0].from, split[0].to, split[0].total, 0, nullptr};
    tree_writer.write_part(v, pretty, indent, first);
    for (size_t i = 1; i < parts; ++i) sink.pass(workers.text(i - 1));
  }

  Sink sink;
  TreeWriter<RapidTree> tree{sink, RapidTree()};
  bool streaming = false;
  JsonPrewrite::Impl* ahead = nullptr;
};

JsonWriter::JsonWriter(std::string& out) : impl_(std::make_unique<Impl>(out)) {}
JsonWriter::JsonWriter(std::string& buffer, TextTarget& target, size_t chunk)
    : impl_(std::make_unique<Impl>(buffer, target, chunk)) {}
JsonWriter::~JsonWriter() = default;

void JsonWriter::value(const JsonValue& value, bool pretty, int indent) {
  impl_->value(value, &value, impl_->tree, RapidTree(), pretty, indent);
}
void JsonWriter::value(const simdjson::dom::element& value, bool pretty, int indent, ZeroDoubles& zeros) {
  const DomTree tree(&zeros);
  TreeWriter<DomTree> writer(impl_->sink, tree);
  impl_->value(value, &value, writer, tree, pretty, indent);
}
void JsonWriter::use(JsonPrewrite& ahead) { impl_->ahead = ahead.impl_.get(); }
void JsonWriter::string(std::string_view text) { put_string(impl_->sink, text); }
void JsonWriter::raw(std::string_view text) { impl_->sink.put(text); }
void JsonWriter::integer(std::uint64_t n) { put_integer(impl_->sink, n); }
void JsonWriter::integer(std::int64_t n) { put_integer(impl_->sink, n); }
int JsonWriter::finish() { return impl_->sink.finish(); }

void write_json_string(std::string_view text, std::string& out) {
  Sink sink(out);
  put_string(sink, text);
}

void write_json(const JsonValue& value, bool pretty, int indent, std::string& out) {
  Sink sink(out);
  TreeWriter<RapidTree>(sink, RapidTree()).top(value, pretty, indent);
}

}  // namespace kavro::store
