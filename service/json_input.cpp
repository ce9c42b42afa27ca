/*
 * Prepares JSON text from outside for the parser and measures its nesting. One depth check scans
 * raw text before any parsing, the other walks a parsed value; parsing first repairs unpaired
 * surrogate escapes, which the JSON library would reject.
 */
#include "json_input.h"

#include <charconv>

namespace kavro::service {
namespace {

bool is_high(unsigned u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(unsigned u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The code unit of a \u escape at `at`; -1 when there is none.
int escape_unit(std::string_view text, size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  unsigned u = 0;
  // All four hex digits must be read; a shorter match is no escape.
  const auto r = std::from_chars(text.data() + at + 2, text.data() + at + 6, u, 16);
  return r.ec == std::errc{} && r.ptr == text.data() + at + 6 ? static_cast<int>(u) : -1;
}

}  // namespace

bool nested_deeper_than(std::string_view text, std::size_t max_depth) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Skips the escaped character, so \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Stray closers are ignored; otherwise the unsigned depth would wrap at 0.
      --depth;
    }
  }
  return false;
}

std::size_t json_depth(const nlohmann::json& value, std::size_t limit) {
  if (!value.is_structured()) return 0;
  // Bounds the recursion: the result is at most limit + 1, which means "too deep".
  if (limit == 0) return 1;
  std::size_t deepest = 0;
  for (const auto& child : value) {
    deepest = std::max(deepest, json_depth(child, limit - 1));
    if (deepest >= limit) break;
  }
  return deepest + 1;
}

std::string replace_lone_surrogates(std::string_view text) {
  std::string out(text);
  for (size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at)) {
    const int unit = escape_unit(text, at);
    if (unit < 0) {
      // Steps over the backslash and the character it escapes, so the second backslash of a pair
      // does not start an escape.
      at += 2;
      continue;
    }
    const auto u = static_cast<unsigned>(unit);
    if (is_high(u)) {
      const int next = escape_unit(text, at + 6);
      if (next >= 0 && is_low(static_cast<unsigned>(next))) {
        at += 12;
        continue;
      }
    }
    // Four characters replace four, so positions in `text` and `out` stay the same.
    if (is_high(u) || is_low(u)) out.replace(at + 2, 4, "fffd");
    at += 6;
  }
  return out;
}

std::optional<nlohmann::json> parse_external_json(std::string_view text) {
  nlohmann::json parsed = nlohmann::json::parse(replace_lone_surrogates(text), nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

}  // namespace kavro::service
