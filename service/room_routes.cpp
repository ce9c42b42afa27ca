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

  // Uploaded room pictures, by the address the room methods give. No token: pictures are
  // loaded by image elements, which send none; a room's id is needed to ask.
  router.get_raw(R"(/api/focus-groups/picture/(room_[0-9a-f]{16}))", Access::kPublic,
                 [&ctx](ApiCall& call, httplib::Response& res) {
                   auto picture = ctx.rooms.picture(call.request().matches[1]);
                   if (!picture) throw ApiFailure{404, "自习室头像不存在"};
                   res.set_header("Cache-Control", "public, max-age=31536000, immutable");
                   res.set_header("X-Content-Type-Options", "nosniff");
                   res.set_header("Content-Security-Policy", "default-src 'none'; sandbox");
                   res.set_content(std::move(picture->bytes), picture->content_type.c_str());
                 });
}

}  // namespace kavro::service
