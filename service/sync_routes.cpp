// Per-domain sync upload and download, rewards and fruit.
#include "clock.h"
#include "routes.h"

namespace kavro::service {

using nlohmann::json;

namespace {

const SyncDomain& domain_of(const ApiCall& call) {
  const std::string name = call.request().matches[1];
  const SyncDomain* domain = find_sync_domain(name);
  // Rewards has its own paths; its sync-* paths do not exist.
  if (!domain || domain->name == "rewards") throw ApiFailure{404, "未知同步域：" + name};
  return *domain;
}

// Shared by the general and the rewards route. An error from the store becomes a 400 that carries
// its message.
json upload(ServiceContext& ctx, ApiCall& call, const SyncDomain& domain) {
  auto reply = ctx.sync.upload(call.user().id, domain, call.body(), ctx.clock.now());
  if (!reply) throw ApiFailure{400, reply.error().message};
  return *reply;
}

}  // namespace

void add_sync_routes(ApiRouter& router, ServiceContext& ctx) {
  router.post(R"(/api/([a-z]+)/sync-upload)", Access::kToken,
              [&ctx](ApiCall& call) { return upload(ctx, call, domain_of(call)); });
  // The store returns finished JSON text here, hence the text route instead of one that takes a
  // tree.
  router.get_text(R"(/api/([a-z]+)/sync-download)", Access::kToken, [&ctx](ApiCall& call) {
    return ctx.sync.download(call.user().id, domain_of(call), read_cursor(call), ctx.clock.now());
  });
  // Dereferenced without a check: this relies on the domain table keeping its rewards entry.
  router.post("/api/rewards/upload", Access::kToken,
              [&ctx](ApiCall& call) { return upload(ctx, call, *find_sync_domain("rewards")); });
  router.get_text("/api/rewards/download", Access::kToken, [&ctx](ApiCall& call) {
    return ctx.sync.download(call.user().id, *find_sync_domain("rewards"), read_cursor(call), ctx.clock.now());
  });

  // Fruit is no sync domain and has its own store calls. A body or list of the wrong shape gives
  // 400; broken single rows come back in `errors`.
  router.post("/api/fruit/upload", Access::kToken, [&ctx](ApiCall& call) {
    auto reply = ctx.sync.upload_fruit(call.user().id, call.body(), ctx.clock.now());
    if (!reply) throw ApiFailure{400, reply.error().message};
    return *reply;
  });
  router.get("/api/fruit/download", Access::kToken, [&ctx](ApiCall& call) {
    return ctx.sync.download_fruit(call.user().id, read_cursor(call), ctx.clock.now());
  });
}

}  // namespace kavro::service
