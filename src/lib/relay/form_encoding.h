// application/x-www-form-urlencoded serialisation as the WHATWG URL standard
// defines it (space as "+", everything but ALPHA DIGIT "*-._" escaped).
// Pure function; any thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kavro::relay {

std::string form_urlencode(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace kavro::relay
