/*
 * Compares a URI, cut at its first '#', with each listed page byte for byte; empty never matches.
 */
#include "shell/framed_pages.h"

#include <algorithm>

namespace kavro::shell {

bool is_framed_page(std::span<const std::string> pages, std::string_view uri) {
  const std::string_view page = uri.substr(0, uri.find('#'));
  return !page.empty() && std::ranges::any_of(pages, [page](const std::string& p) { return page == p; });
}

}  // namespace kavro::shell
