// Reading JSON that arrives from outside: nesting is limited before any
// recursive walk sees it, and escapes of lone surrogates (half an emoji, as
// JavaScript writes it) read as U+FFFD instead of failing the request.
// Pure functions; any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kavro::service {

// Containers nested deeper than this are refused in a request body, as the
// desktop host refuses them.
inline constexpr std::size_t kMaxRequestDepth = 128;
// A synced row may hold containers this deep (the row itself is level 1):
// clients keep it several levels down in their own records and replies.
inline constexpr std::size_t kMaxRowDepth = 64;

// True when `text` opens more than `max_depth` nested containers (strings
// are skipped; the text need not be valid JSON).
bool nested_deeper_than(std::string_view text, std::size_t max_depth);

// Levels of containers in `value` (a scalar is 0), counted up to `limit` + 1.
std::size_t json_depth(const nlohmann::json& value, std::size_t limit);

// `text` with every \u escape of an unpaired surrogate replaced by \ufffd
// (same length); unchanged when it holds none.
std::string replace_lone_surrogates(std::string_view text);

// Parses external JSON under the rules above; nullopt when it is not JSON.
// Call nested_deeper_than first: this does not check the depth.
std::optional<nlohmann::json> parse_external_json(std::string_view text);

}  // namespace kavro::service
