// Attachments: the apply protocol and signed download URLs on the API
// listener, and the object storage itself on the HTTPS listener.
#include "clock.h"
#include "routes.h"

namespace kavro::service {

using nlohmann::json;

void add_attachment_routes(ApiRouter& router, ServiceContext& ctx) {
  router.post("/api/attachment/apply", Access::kToken, [&ctx](ApiCall& call) {
    auto reply = ctx.attachments.apply(call.user().id, call.body(), ctx.clock.now());
    if (!reply) throw ApiFailure{400, reply.error().message};
    return *reply;
  });
  router.get("/api/attachment/download", Access::kToken, [&ctx](ApiCall& call) {
    const std::string id = call.param("id").value_or("");
    if (id.empty()) throw ApiFailure{400, "缺少附件 id"};
    const auto url = ctx.attachments.download_url(call.user().id, id, ctx.clock.now());
    if (!url) throw ApiFailure{404, "附件不存在"};
    return json{{"url", *url}};
  });
}

void add_object_routes(httplib::Server& https, ServiceContext& ctx) {
  const auto authorised = [&ctx](const char* method, const httplib::Request& req, httplib::Response& res) {
    const std::string key = req.matches[1];
    if (!ctx.objects.verify(method, key, req.get_param_value("expires"), req.get_param_value("signature"),
                            ctx.clock.now())) {
      send_json(res, 403, ApiRouter::envelope(false, "签名无效或已过期", nullptr));
      return false;
    }
    return true;
  };
  https.Put(R"(/objects/([0-9a-f]{32}))", [&ctx, authorised](const httplib::Request& req, httplib::Response& res) {
    if (!authorised("PUT", req, res)) return;
    if (auto r = ctx.objects.write(req.matches[1], req.body); !r) {
      send_json(res, 500, ApiRouter::envelope(false, r.error().message, nullptr));
      return;
    }
    send_json(res, 200, ApiRouter::envelope(true, "ok", nullptr));
  });
  https.Get(R"(/objects/([0-9a-f]{32}))", [&ctx, authorised](const httplib::Request& req, httplib::Response& res) {
    if (!authorised("GET", req, res)) return;
    const auto bytes = ctx.objects.read(req.matches[1]);
    if (!bytes) {
      send_json(res, 404, ApiRouter::envelope(false, "文件不存在", nullptr));
      return;
    }
    res.set_header("Cache-Control", "private, max-age=300");
    // The signed URL is the whole permission: a page may read the bytes back (a copied
    // note re-uploads its pictures), as object stores allow for signed reads.
    res.set_header("Access-Control-Allow-Origin", "*");
    res.set_content(*bytes, "application/octet-stream");
  });
  https.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) send_json(res, res.status, ApiRouter::envelope(false, "请求失败", nullptr));
  });
}

}  // namespace kavro::service
