/*
 * Cuts the library tag from an error text, then copies well-formed UTF-8 sequences whole and
 * replaces other bytes one at a time.
 */
#include "lib/relay/reader_text.h"

namespace kavro::relay {

std::string reader_text(std::string_view what) {
  if (auto tag = what.find("] "); what.starts_with("[json.exception.") && tag != std::string_view::npos) {
    what.remove_prefix(tag + 2);
  }
  return valid_utf8(what);
}

std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    size_t len = 0;
    // The narrower ranges set below also shut out overlong forms and values beyond U+10FFFF.
    unsigned char lo = 0x80, hi = 0xbf;  // allowed range of the second byte
    if (c < 0x80) len = 1;
    else if (c >= 0xc2 && c <= 0xdf) len = 2;
    else if (c >= 0xe0 && c <= 0xef) {
      len = 3;
      if (c == 0xe0) lo = 0xa0;
      if (c == 0xed) hi = 0x9f;  // no surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
      len = 4;
      if (c == 0xf0) lo = 0x90;
      if (c == 0xf4) hi = 0x8f;
    }
    // A len of 0 marks an impossible first byte; the size check keeps the loop inside the text.
    bool ok = len > 0 && i + len <= text.size();
    for (size_t k = 1; ok && k < len; ++k) {
      auto b = static_cast<unsigned char>(text[i + k]);
      ok = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xbf);
    }
    if (ok) {
      out.append(text.substr(i, len));
      i += len;
    } else {
      out.append("\xef\xbf\xbd");
      // Moves on by one byte, so a later valid character is still found.
      ++i;
    }
  }
  return out;
}

}  // namespace kavro::relay
