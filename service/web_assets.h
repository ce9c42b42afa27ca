// The built web app's scripts and styles under "/assets/". Their names carry a content hash, so
// browsers may keep them for good; each is brotli-packed once, at a quality that takes tens of
// milliseconds, and kept: the library packs every answer anew at brotli's top quality, which held
// the 3 MB icon set chunk back for seven seconds on each request.
#pragma once

#include <httplib.h>

#include <filesystem>

namespace kavro::service {

// Serves web_dir/assets; other paths are left to the handlers after it.
void add_web_asset_routes(httplib::Server& http, const std::filesystem::path& web_dir);

}  // namespace kavro::service
