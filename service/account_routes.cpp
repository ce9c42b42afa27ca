// Per-account side data: synced settings, quotes, push reminders, the effort
// account, the update check and the craft catalogue.
#include "clock.h"
#include "craft_catalog.h"
#include "reminder_schedule.h"
#include "routes.h"

namespace kavro::service {

using nlohmann::json;

namespace {

// Takes a time as a number or as text. Any other type, null included, leaves `ms` empty and is
// refused like an unreadable or negative time, with the caller's message.
int64_t read_time(const json& v, const std::string& message) {
  std::optional<int64_t> ms;
  // A double holds whole numbers exactly up to 2^53, far above a millisecond time such as
  // 2000000000000.
  if (v.is_number()) ms = millis_from_number(v.get<double>());
  else if (v.is_string()) ms = millis_from_text(v.get<std::string>());
  if (!ms || *ms < 0) throw ApiFailure{400, message};
  return *ms;
}

}  // namespace

// The handlers keep a reference to `ctx`, which must therefore outlive the router. They return the
// bare data or throw ApiFailure.
void add_account_routes(ApiRouter& router, ServiceContext& ctx) {
  router.get("/api/settings", Access::kToken, [&ctx](ApiCall& call) { return ctx.settings.list(call.user().id); });

  router.post("/api/settings/sync", Access::kToken, [&ctx](ApiCall& call) {
    const json& body = call.body();
    const std::string key = require_text(body, "key", "设置缺少 key");
    const auto value = body.find("value");
    // Only text is taken: a switch travels as "true", not as a JSON boolean.
    if (value == body.end() || !value->is_string()) throw ApiFailure{400, "设置值必须是文本"};
    const auto updated = body.find("updatedAt");
    if (updated == body.end()) throw ApiFailure{400, "设置缺少 updatedAt"};
    return ctx.settings.apply(call.user().id, key, value->get<std::string>(),
                              read_time(*updated, "设置 updatedAt 格式错误"));
  });

  // This service has no WeChat account to bind: reminders there are simply not open.
  router.get("/api/wechat-mp/status", Access::kToken, [](ApiCall&) {
    return json{{"available", false}, {"bound", false}, {"subscribed", false}, {"enabled", false}};
  });

  // No quotes are kept here; the client treats an empty list as "none".
  router.get("/api/quotes", Access::kToken, [](ApiCall&) { return json::array(); });

  router.get("/api/push/reminders", Access::kToken, [&ctx](ApiCall& call) {
    return json{{"items", ctx.settings.reminders(call.user().id, call.param("target_type").value_or(""))}};
  });

  // The client sends a form with the schedule as JSON text; a JSON body may carry
  // it as an object or as that text. Schedules are kept per account and target,
  // outside the synced data.
  router.post("/api/push/reminder", Access::kToken, [&ctx](ApiCall& call) {
    // Matching the start lets a charset after the media type pass.
    const bool json_body = call.request().get_header_value("Content-Type").starts_with("application/json");
    // Gives both body forms one shape: a form value becomes a JSON string, and a missing field is
    // nullopt. A JSON null that is present stays a value, which `text` below refuses.
    const auto field = [&](const char* key) -> std::optional<json> {
      if (json_body) {
        const json& body = call.body();
        if (!body.is_object()) throw ApiFailure{400, "请求数据格式错误"};
        const auto it = body.find(key);
        return it == body.end() ? std::nullopt : std::optional<json>(*it);
      }
      const auto text = call.param(key);
      return text ? std::optional<json>(*text) : std::nullopt;
    };
    // A missing field reads as empty text, so the required ones are tested with empty()
    // afterwards.
    const auto text = [&](const char* key) {
      const auto v = field(key);
      if (v && !v->is_string()) throw ApiFailure{400, std::string("提醒字段 ") + key + " 必须是文本"};
      return v ? v->get<std::string>() : std::string();
    };
    if (text("action") != "rebuild") throw ApiFailure{400, "提醒操作无效"};
    const std::string target_type = text("target_type");
    const std::string target_id = text("target_id");
    if (target_type.empty() || target_id.empty()) throw ApiFailure{400, "提醒缺少目标"};
    // size() counts bytes, not characters: at three UTF-8 bytes each, 1000 bytes of title hold 333
    // Chinese characters.
    if (target_type.size() > 40 || target_id.size() > 200) throw ApiFailure{400, "提醒目标过长"};
    const std::string title = text("title");
    if (title.size() > 1000) throw ApiFailure{400, "提醒标题过长"};
    const auto config_field = field("reminder_config");
    // A missing schedule goes in as JSON null, which leaves the decision to the schedule reader;
    // its error text becomes the 400 message.
    auto config = read_reminder_schedule(config_field.value_or(json()));
    if (!config) throw ApiFailure{400, config.error()};
    const auto updated = field("updated_at");
    // A missing time becomes null, which read_time refuses. Forms send digits as text, so they
    // take its text branch.
    const int64_t updated_at = read_time(updated.value_or(json()), "提醒 updated_at 格式错误");
    return ctx.settings.rebuild_reminder(call.user().id, target_type, target_id, title, *config, updated_at);
  });

  router.get("/api/effort-assets/summary", Access::kToken,
             [&ctx](ApiCall& call) { return ctx.sync.effort_account(call.user().id, ctx.clock.now()); });

  router.post("/api/effort-assets/redeem", Access::kToken, [&ctx](ApiCall& call) {
    const std::string event_uuid = call.param("event_uuid").value_or("");
    // The uuid marks one purchase, which lets a client repeat a request without paying twice. A
    // missing and an overlong one get the same message; missing skin fields pass on as empty text
    // for redeem_skin to judge.
    if (event_uuid.empty() || event_uuid.size() > 100) throw ApiFailure{400, "兑换缺少 event_uuid"};
    auto reply = ctx.sync.redeem_skin(call.user().id, event_uuid, call.param("skin_type").value_or(""),
                                      call.param("skin_id").value_or(""), ctx.clock.now());
    if (!reply) throw ApiFailure{400, reply.error().message};
    return *reply;
  });

  router.post("/api/effort-assets/equip", Access::kToken, [&ctx](ApiCall& call) {
    auto reply = ctx.sync.equip_skin(call.user().id, call.param("skin_type").value_or(""),
                                     call.param("skin_id").value_or(""), ctx.clock.now());
    // A refusal from the sync side, such as a skin not owned, reaches the client as a 400 with its
    // own message.
    if (!reply) throw ApiFailure{400, reply.error().message};
    return *reply;
  });

  router.get("/api/craft-catalog", Access::kPublic, [](ApiCall&) { return craft_catalog(); });
}

}  // namespace kavro::service
