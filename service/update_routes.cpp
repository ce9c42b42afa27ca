// Updates: the API client's check and the desktop updater's feed and package
// downloads, from the folder given with --updates-dir (no folder: no update).
#include <fstream>
#include <memory>

#include "routes.h"
#include "update_shelf.h"

namespace kavro::service {

using nlohmann::json;

namespace {

// The version asked about, and the platform and architecture (the query keys both clients send).
struct UpdateQuery {
  std::array<uint32_t, 3> current;
  std::string platform;
  std::string arch;
};

UpdateQuery read_query(const ApiCall& call) {
  const auto version = parse_semver(call.param("current_version_name").value_or(""));
  if (!version) throw ApiFailure{400, "版本号格式错误"};
  return {*version, call.param("platform").value_or(""), call.param("arch").value_or("")};
}

std::optional<UpdatePackage> newest(const ServiceContext& ctx, const UpdateQuery& q) {
  if (ctx.options.updates_dir.empty()) return std::nullopt;
  return UpdateShelf(ctx.options.updates_dir).newest(q.platform, q.arch, q.current);
}

}  // namespace

void add_update_routes(ApiRouter& router, ServiceContext& ctx) {
  router.get("/api/app-update/check", Access::kPublic, [&ctx](ApiCall& call) {
    const auto package = newest(ctx, read_query(call));
    if (!package) return json{{"has_update", false}};
    return json{{"has_update", true},
                {"version_name", package->version},
                {"title", package->title},
                {"message", package->notes},
                {"is_force_update", package->is_force_update}};
  });

  // The package's bytes, streamed, for the listed packages only.
  router.get_raw(R"(/api/app-update/packages/([A-Za-z0-9._-]+))", Access::kPublic,
                 [&ctx](ApiCall& call, httplib::Response& res) {
                   if (ctx.options.updates_dir.empty()) throw ApiFailure{404, "安装包不存在"};
                   const auto package = UpdateShelf(ctx.options.updates_dir).find(call.request().matches[1]);
                   if (!package) throw ApiFailure{404, "安装包不存在"};
                   auto in = std::make_shared<std::ifstream>(package->path, std::ios::binary);
                   if (!*in) throw ApiFailure{404, "安装包不存在"};
                   res.set_header("Cache-Control", "no-store");
                   res.set_content_provider(
                       package->size, "application/octet-stream",
                       [in, &ctx](size_t offset, size_t length, httplib::DataSink& sink) {
                         char buffer[64 * 1024];
                         length = ctx.package_gate.pass(offset, std::min(length, sizeof buffer));
                         in->seekg(static_cast<std::streamoff>(offset));
                         const auto want = static_cast<std::streamsize>(length);
                         in->read(buffer, want);
                         const auto got = in->gcount();
                         return got > 0 && sink.write(buffer, static_cast<size_t>(got));
                       });
                 });

  // The desktop updater's feed (its last path segment names the update format): the
  // newest signed package, or 204 when there is none. Not the API envelope.
  router.get_raw(R"(/api/app-update/([a-z0-9-]+))", Access::kPublic, [&ctx](ApiCall& call, httplib::Response& res) {
    const auto package = newest(ctx, read_query(call));
    res.set_header("Cache-Control", "no-store");
    if (!package) {
      res.status = 204;
      return;
    }
    const json feed{{"version", package->version},
                    {"notes", package->notes},
                    {"title", package->title},
                    {"is_force_update", package->is_force_update},
                    {"url", ctx.page_base_url + "/api/app-update/packages/" + package->file_name},
                    {"size", package->size},
                    {"signature", package->signature}};
    res.set_content(feed.dump(), "application/json; charset=utf-8");
  });
}

}  // namespace kavro::service
