// Routes that only exist with --test-hooks: read the last e-mail code, move a
// QR session on, inject failures, move the clock, reset a user's data, hold
// update package downloads.
#include <cmath>

#include "clock.h"
#include "routes.h"

namespace kavro::service {

using nlohmann::json;

// None of these routes asks for a token, so a test can use them before anyone signs in. Each
// handler keeps a reference to ctx, which must outlive the router.
void add_test_hook_routes(ApiRouter& router, ServiceContext& ctx) {
  router.get("/__test/email-code", Access::kPublic, [&ctx](ApiCall& call) {
    const std::string email = normalise_email(call.param("email").value_or(""));
    // Guards last_codes and is held until the reply is built, since `it` points into the map.
    std::lock_guard lock(ctx.codes_mutex);
    const auto it = ctx.last_codes.find(email);
    if (it == ctx.last_codes.end()) throw ApiFailure{404, "没有发给该邮箱的验证码"};
    return json{{"email", email}, {"code", it->second}};
  });

  router.post("/__test/qr/advance", Access::kPublic, [&ctx](ApiCall& call) {
    const json& body = call.body();
    const std::string id = require_text(body, "session_id", "缺少 session_id");
    const std::string status = require_text(body, "status", "缺少 status");
    // Without an e-mail in the body a fixed test address is used.
    const std::string email = body.contains("email") ? read_email(body) : "qr-user@kavro.test";
    // False stands for both an unknown session and an unusable status, hence the joint message.
    if (!ctx.qr.advance(id, status, email, ctx.clock.now())) throw ApiFailure{404, "没有该二维码会话或状态无效"};
    return json{{"session_id", id}, {"status", status}};
  });

  router.get("/__test/qr/latest", Access::kPublic, [&ctx](ApiCall&) {
    const std::string id = ctx.qr.latest();
    if (id.empty()) throw ApiFailure{404, "还没有二维码会话"};
    return json{{"session_id", id}};
  });

  router.post("/__test/faults", Access::kPublic, [&ctx](ApiCall& call) {
    const json& body = call.body();
    std::string path = require_text(body, "path", "缺少 path");
    // Faults are registered without the leading slash: /api/tag/sync-upload becomes
    // api/tag/sync-upload, which is also what the reply shows.
    if (path.front() == '/') path.erase(0, 1);
    Fault fault;
    // A value of the wrong type falls back to its default instead of failing: a count sent as the
    // text "3" becomes 1.
    fault.remaining = body.value("count", json(1)).is_number_integer() ? body.value("count", 1) : 1;
    fault.status = body.value("status", json(0)).is_number_integer() ? body.value("status", 0) : 0;
    fault.delay_ms = body.value("delay_ms", json(0)).is_number_integer() ? body.value("delay_ms", 0) : 0;
    if (body.contains("errors")) fault.errors = body["errors"];
    if (body.value("message", json()).is_string()) fault.message = body["message"];
    // Status 0 means that none was asked for; any other must lie within 400 to 599. Delays may
    // last up to 60 seconds.
    if (fault.remaining < 1 || (fault.status != 0 && (fault.status < 400 || fault.status > 599)) ||
        fault.delay_ms < 0 || fault.delay_ms > 60'000)
      throw ApiFailure{400, "故障参数无效"};
    // A message alone, without a status, a delay or errors, does not make a fault and is refused.
    if (fault.status == 0 && fault.delay_ms == 0 && fault.errors.is_null())
      throw ApiFailure{400, "故障参数无效"};
    ctx.faults.add(path, fault);
    return json{{"path", path}, {"remaining", fault.remaining}};
  });

  router.post("/__test/faults/clear", Access::kPublic, [&ctx](ApiCall&) {
    ctx.faults.clear();
    return json::object();
  });

  // Moves the service's clock (a flow that spans days); 0 puts it back.
  router.post("/__test/clock", Access::kPublic, [&ctx](ApiCall& call) {
    const json& body = call.body();
    const auto offset = body.is_object() ? body.find("offset_ms") : body.end();
    constexpr int64_t kTenYearsMs = 10LL * 366 * 86'400'000;
    // Compared as a double because std::abs overflows on the smallest int64_t. The bound is 3660
    // days, or 316224000000 ms, either way; it also stops unsigned values too large for the
    // int64_t read below.
    if (offset == body.end() || !offset->is_number_integer() ||
        std::abs(offset->get<double>()) > static_cast<double>(kTenYearsMs))
      throw ApiFailure{400, "时钟偏移无效"};
    const int64_t ms = offset->get<int64_t>();
    ctx.clock.set_offset(ms);
    return json{{"offset_ms", ms}, {"now", ctx.clock.now()}};
  });

  // Package downloads stop after `after_bytes` until released; "waiting" says one stands there.
  router.post("/__test/update-downloads/hold", Access::kPublic, [&ctx](ApiCall& call) {
    const json& body = call.body();
    const auto after = body.is_object() ? body.find("after_bytes") : body.end();
    // -1, 1.5 and "10" fail the unsigned test; 0 passes it and is refused separately.
    if (after == body.end() || !after->is_number_unsigned() || after->get<uint64_t>() == 0)
      throw ApiFailure{400, "after_bytes 无效"};
    ctx.package_gate.hold(after->get<uint64_t>());
    return json{{"after_bytes", after->get<uint64_t>()}};
  });
  router.post("/__test/update-downloads/release", Access::kPublic, [&ctx](ApiCall&) {
    ctx.package_gate.release();
    return json::object();
  });
  router.get("/__test/update-downloads", Access::kPublic,
             [&ctx](ApiCall&) { return json{{"waiting", ctx.package_gate.waiting()}}; });

  router.post("/__test/reset-user", Access::kPublic, [&ctx](ApiCall& call) {
    const std::string email = read_email(call.body());
    // Held from the lookup through the reset, so nothing else that takes this lock runs in
    // between.
    auto lock = ctx.db.lock();
    const auto user = ctx.auth.find_user_by_email(email);
    if (!user) throw ApiFailure{404, "没有该用户"};
    ctx.auth.reset_user_data(user->id);
    return json{{"user_id", user->id}};
  });
}

}  // namespace kavro::service
