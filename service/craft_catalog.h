// The recipe catalogue the service offers (`api/craft-catalog`): a fixed list
// of crafted items, each made from fruits of the month's jar. Pure; any thread.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace kavro::service {

// {"recipes": [...]} as the client reads it.
nlohmann::json craft_catalog();

}  // namespace kavro::service
