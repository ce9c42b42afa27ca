/*
 * Registers one GET route per embedded file, answering straight from the compiled-in bytes.
 */
#include "shelf_page.h"

#include "shelf_files.inc"

namespace kavro::service {

std::span<const ShelfFile> shelf_files() { return kShelfFiles; }

void add_shelf_routes(httplib::Server& http) {
  for (const ShelfFile& file : shelf_files()) {
    // The handler keeps a reference, so the table must outlive the server.
    http.Get("/h5/" + std::string(file.name), [&file](const httplib::Request&, httplib::Response& res) {
      res.set_header("Cache-Control", "no-cache");
      res.set_content(file.body.data(), file.body.size(), std::string(file.content_type) + "; charset=utf-8");
    });
  }
}

}  // namespace kavro::service
