/*
 * Builds the JSON line by hand, which fixes the key order.
 */
#include "logging/log_entry.h"

#include "lib/core/command.h"
#include "logging/utf8_text.h"

namespace kavro::logging {

std::string log_line(const LogEntry& entry) {
  std::string line = "{\"at\":";
  line += std::to_string(entry.at);
  line += ",\"level\":";
  // Cutting comes before quoting, so escapes do not count towards the limit and none is split.
  line += json_quote(cut_code_points(entry.level, kMaxLevelChars));
  line += ",\"message\":";
  line += json_quote(cut_code_points(entry.message, kMaxMessageChars));
  line += ",\"tag\":";
  line += json_quote(cut_code_points(entry.tag, kMaxTagChars));
  line += "}\n";
  return line;
}

}  // namespace kavro::logging
