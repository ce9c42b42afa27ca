// Reading the arguments of logs_append from the raw JSON text the dispatcher
// hands over. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/core/error.h"
#include "logging/log_entry.h"

namespace kavro::logging {

// `json_text` with every lone UTF-16 surrogate escape ("\ud83d" without its
// partner, as a cut JavaScript string produces) written as "\ufffd", and every
// ill-formed UTF-8 sequence replaced by U+FFFD, so that one cut character
// cannot make a whole batch unreadable.
std::string repair_json_text(std::string_view json_text);

// The "entries" argument: an array of LogEntry, each an object with "at",
// "level", "tag" and "message" or the array of those four values in that
// order. The error is the dispatcher's invalid-argument text.
Result<std::vector<LogEntry>> read_log_entries(std::string_view args_json);

}  // namespace kavro::logging
