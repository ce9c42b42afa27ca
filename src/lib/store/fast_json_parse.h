// A quick first try at parsing large JSON texts (simdjson) into the same
// tree parse_json builds; it gives up on any doubt and the caller then runs
// parse_json, whose verdict and messages count. Any thread.
#pragma once

#include <simdjson.h>

#include <memory>
#include <optional>
#include <string_view>

#include "lib/store/json_text.h"

namespace kavro::store {

// The tree of `text` when it is certainly a valid JSON value (valid UTF-8,
// no byte-order mark, at most kMaxJsonDepth levels) with exactly the values
// parse_json would give; nullptr otherwise, for any reason. Strings of the
// tree point into memory the returned document keeps alive.
std::shared_ptr<JsonDocument> try_fast_parse_json(std::string_view text);

// simdjson's parse of `text` under the same rules, for a caller that walks
// it instead of building the tree: its values are parse_json's, except that
// negative zero doubles are not checked, so whoever uses them notes those
// (ZeroDoubles) and then reads the text the strict way.
struct FastParse {
  simdjson::dom::element root;
  std::shared_ptr<const void> keep;  // the memory the values live in
};
std::optional<FastParse> try_fast_parse_dom(std::string_view text);

}  // namespace kavro::store
