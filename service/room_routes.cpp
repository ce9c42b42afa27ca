// The focus-room remote procedures: POST api/focus-groups/rpc {method, args}.
// Bodies may hold room passwords and invite codes: nothing here logs them.
#include "clock.h"
#include "room_store.h"
#include "routes.h"

namespace kavro::service {

using nlohmann::json;

void add_room_routes(ApiRouter& router, ServiceContext& ctx) {
  router.post("/api/focus-groups/rpc", Access::kToken, [&ctx](ApiCall& call) {
    const json& body = call.body();
    if (!body.is_object()) throw ApiFailure{400, "自习室请求参数错误"};
    const std::string method = require_text(body, "method", "自习室请求缺少 method");
    const auto args = body.find("args");
    return json{{"result", ctx.rooms.call(call.user().id, method, args == body.end() ? json::array() : *args, ctx.clock.now())}};
  });
}

}  // namespace kavro::service
