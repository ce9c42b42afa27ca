/*
 * Walks UTF-8 with plain range checks. ill_formed_length scans one sequence; utf8_sequence_length
 * accepts it when the scan covers the full length its lead byte asks for, and validation and lossy
 * repair step through the text on that result. cut_code_points looks just for bytes that start a
 * character, so it relies on valid input.
 */
#include "logging/utf8_text.h"

namespace kavro::logging {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// How many bytes of an ill-formed sequence to replace with one U+FFFD: the
// lead byte plus the continuation bytes that were still plausible.
std::size_t ill_formed_length(std::string_view text) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = b(0);
  std::size_t need = 0;
  // Narrower bounds for the second byte shut out overlong forms (E0, F0), surrogates (ED) and
  // values above U+10FFFF (F4).
  unsigned char lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 1;
  }
  std::size_t i = 1;
  // E5 8D at the end of the text gives 2; ED A0 80 gives 1, as A0 is above 9F.
  if (i < text.size() && b(i) >= lo && b(i) <= hi) {
    ++i;
    while (i <= need && i < text.size() && is_continuation(b(i))) ++i;
  }
  return i;
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view text) {
  if (text.empty()) return 0;
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  const std::size_t n = ill_formed_length(text);
  // Bytes that cannot lead a sequence get a length here too; the range check below rejects them.
  const std::size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return (lead >= 0xC2 && lead <= 0xF4 && n == want) ? want : 0;
}

std::string_view cut_code_points(std::string_view text, std::size_t max_code_points) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!is_continuation(static_cast<unsigned char>(text[i]))) {
      // Cutting where the next character starts keeps the last one whole: "ab" plus a four-byte
      // character with limit 2 is cut at index 2.
      if (count == max_code_points) return text.substr(0, i);
      ++count;
    }
  }
  return text;
}

bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t n = utf8_sequence_length(text.substr(i));
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string utf8_lossy(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::string_view rest = text.substr(i);
    if (const std::size_t n = utf8_sequence_length(rest)) {
      out.append(rest.substr(0, n));
      i += n;
    } else {
      out.append(kReplacement);
      // At least 1, so the loop moves on.
      i += ill_formed_length(rest);
    }
  }
  return out;
}

}  // namespace kavro::logging
