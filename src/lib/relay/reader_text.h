// The JSON reader's error text as a cause for the user: without the library's
// "[json.exception...] " tag and always valid UTF-8 (the text quotes the bytes
// it stopped at, which may be any bytes of a reply). Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace kavro::relay {

std::string reader_text(std::string_view what);

// `text` with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string valid_utf8(std::string_view text);

}  // namespace kavro::relay
