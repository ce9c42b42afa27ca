/*
 * Checks header names and values byte by byte and turns the first bad header into a refusal text;
 * also compares ASCII text without case.
 */
#include "lib/relay/http_transport.h"

namespace kavro::relay {

namespace {

bool is_tchar(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+':
    case '-': case '.': case '^': case '_': case '`': case '|': case '~':
      return true;
    default:
      return false;
  }
}

}  // namespace

bool is_valid_header_name(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (!is_tchar(c)) return false;
  }
  return true;
}

bool is_valid_header_value(std::string_view value) {
  for (unsigned char c : value) {
    // Bytes from 0x80 up pass, so UTF-8 values are accepted.
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  }
  return true;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds A to Z only, independent of the locale; other bytes must match exactly.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<std::string> find_invalid_header(const std::vector<HttpHeader>& headers) {
  for (const auto& h : headers) {
    if (!is_valid_header_name(h.name)) return "invalid HTTP header name";
    // The name has passed its check and can be quoted; the value is left out, as it may hold a
    // credential.
    if (!is_valid_header_value(h.value)) return "invalid HTTP header value for " + h.name;
  }
  return std::nullopt;
}

}  // namespace kavro::relay
