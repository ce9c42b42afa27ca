// The 3-D fruit shelf: our own page and the three.js build it imports, compiled into the service
// and served under "/h5/" without sign-in (the page reads the user's fruits with the token the
// app hands it in the URL fragment).
#pragma once

#include <httplib.h>

#include <span>
#include <string_view>

namespace kavro::service {

struct ShelfFile {
  std::string_view name;
  std::string_view content_type;
  std::string_view body;
};

// The embedded files: "fruit-shelf-3d.html", "three.module.js", "three.core.js".
std::span<const ShelfFile> shelf_files();

void add_shelf_routes(httplib::Server& http);

}  // namespace kavro::service
