// UTF-8 helpers shared by the log writer and the storage viewer: counting and
// cutting by code points, validation and lossy repair. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavro::logging {

// The first `max_code_points` characters of valid UTF-8 `text`.
std::string_view cut_code_points(std::string_view text, std::size_t max_code_points);

// Length in bytes of the well-formed UTF-8 sequence at the start of `text`
// (no surrogates, no overlong forms), 0 when it is not one.
std::size_t utf8_sequence_length(std::string_view text);

bool is_valid_utf8(std::string_view text);

// `text` with every ill-formed sequence replaced by U+FFFD (one per maximal
// ill-formed subpart, as the Unicode standard recommends).
std::string utf8_lossy(std::string_view text);

}  // namespace kavro::logging
