// Pages of other origins that the app's pages may show in a frame.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kavro::shell {

// Whether `uri` is one of `pages` exactly, a fragment allowed after it (the fragment never
// leaves the machine, so it may carry what the framed page needs). A query, another path or
// another scheme, host or port is not the page.
bool is_framed_page(std::span<const std::string> pages, std::string_view uri);

}  // namespace kavro::shell
