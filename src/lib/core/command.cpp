/*
 * Builds the texts that commands answer with: argument error messages, and JSON string literals
 * for failures. json_quote goes through the text byte by byte and escapes only what JSON demands.
 */
#include "lib/core/command.h"

#include <cstdio>

namespace kavro {

CommandReply CommandReply::failure(std::string_view message) { return {false, json_quote(message)}; }

std::string invalid_args(std::string_view command, std::string_view key, std::string_view reason) {
  std::string out = "invalid args `";
  out.append(key).append("` for command `").append(command).append("`: ").append(reason);
  return out;
}

std::string missing_key_reason(std::string_view command, std::string_view key) {
  std::string out = "command ";
  out.append(command).append(" missing required key ").append(key);
  return out;
}

std::string json_quote(std::string_view text) {
  std::string out;
  // Room for the text and its two quotes; escapes may make it grow.
  out.reserve(text.size() + 2);
  out.push_back('"');
  // As signed chars, UTF-8 bytes from 0x80 up would be negative and pass the control character
  // test below.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace kavro
