// Sign-in: e-mail codes (written to the console in place of a mail server),
// e-mail login with bearer tokens, and QR sessions with the page that confirms them.
#include <algorithm>
#include <cctype>
#include <iostream>

#include "clock.h"
#include "crypto.h"
#include "qr_code.h"
#include "qr_confirm_page.h"
#include "routes.h"

namespace kavro::service {

using nlohmann::json;

namespace {

json user_json(const User& u) { return json{{"id", u.id}, {"email", u.email}}; }

// The QR code of the session as a picture: the address of its confirm page.
std::string qr_picture(const std::string& page_url) {
  return "data:image/svg+xml;base64," + base64(qr_svg(qr_modules(page_url)));
}

// Checks an e-mail code with its limits; throws the failure the user sees.
void require_code(ServiceContext& ctx, const std::string& email, const std::string& code, int64_t now) {
  switch (ctx.auth.check_code(email, code, now)) {
    case CodeCheck::kNoCode: throw ApiFailure{400, "请先获取验证码"};
    case CodeCheck::kExpired: throw ApiFailure{400, "验证码已过期，请重新获取"};
    case CodeCheck::kTooManyTries: throw ApiFailure{429, "验证码错误次数过多，请稍后再试"};
    case CodeCheck::kWrong: throw ApiFailure{400, "验证码错误"};
    case CodeCheck::kOk: break;
  }
}

constexpr const char* kQrExpired = "二维码已失效，请在电脑上刷新二维码";

// The confirm page holds no secret and takes its session from its own address;
// the address carries the session, so it is never sent on as a referrer.
void send_page_file(httplib::Response& res, std::string_view text, const char* type) {
  res.set_header("Cache-Control", "no-store");
  res.set_header("Referrer-Policy", "no-referrer");
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("Content-Security-Policy",
                 "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
                 "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
  res.set_content(std::string(text), type);
}

}  // namespace

void add_auth_routes(ApiRouter& router, ServiceContext& ctx) {
  router.post("/api/auth/send-email-code", Access::kPublic, [&ctx](ApiCall& call) {
    const json& body = call.body();
    const std::string email = read_email(body);
    const json force_send = body.value("force_send", json(false));
    const bool force = force_send.is_boolean() && force_send.get<bool>();
    const int64_t now = ctx.clock.now();
    auto lock = ctx.db.lock();
    const bool is_new = !ctx.auth.find_user_by_email(email).has_value();
    if (is_new && !force) return json{{"is_new_email", true}};  // ask the user before sending
    const std::string code = random_digits(6);
    // The caller's limit first: a caller past it cannot use up an address's sends.
    if (!ctx.auth.count_caller_send(caller_key(call.request().remote_addr), now) ||
        !ctx.auth.save_code(email, code, now))
      throw ApiFailure{429, "验证码发送过于频繁，请稍后再试"};
    lock.unlock();
    if (ctx.options.test_hooks) {
      std::lock_guard codes(ctx.codes_mutex);
      ctx.last_codes[email] = code;
    }
    // No mail server: the console is the mailbox.
    std::cerr << "kavro_service: e-mail code for " << email << ": " << code << " (valid 10 minutes)" << std::endl;
    return json{{"is_new_email", is_new}};
  });

  router.post("/api/auth/email-login", Access::kPublic, [&ctx](ApiCall& call) {
    const json& body = call.body();
    const std::string email = read_email(body);
    const std::string code = require_text(body, "code", "请填写验证码");
    const int64_t now = ctx.clock.now();
    auto lock = ctx.db.lock();
    require_code(ctx, email, code, now);
    const User user = ctx.auth.ensure_user(email, now);
    return json{{"token", ctx.auth.issue_token(user.id, now)}, {"user", user_json(user)}};
  });

  router.post("/api/auth/wechat-qr/sessions", Access::kPublic, [&ctx](ApiCall&) {
    const int64_t now = ctx.clock.now();
    const std::string id = ctx.qr.create(now);
    const std::string page = ctx.page_base_url + "/qr-login/" + id;
    // No phone app here: the page opens in any browser that reaches the service.
    std::cerr << "kavro_service: QR sign-in, confirm at " << page << std::endl;
    return json{{"session_id", id},
                {"qr_image_url", qr_picture(page)},
                {"expires_in", QrSessions::kLifetimeMs / 1000}};
  });

  // The confirm page and its script. The session id comes from the address.
  router.get_raw(R"(/qr-login/[0-9a-f]{32})", Access::kPublic, [](ApiCall&, httplib::Response& res) {
    send_page_file(res, kQrConfirmHtml, "text/html; charset=utf-8");
  });
  router.get_raw("/qr-login/confirm.js", Access::kPublic, [](ApiCall&, httplib::Response& res) {
    send_page_file(res, kQrConfirmScript, "text/javascript; charset=utf-8");
  });
  router.get_raw("/qr-login/confirm.css", Access::kPublic, [](ApiCall&, httplib::Response& res) {
    send_page_file(res, kQrConfirmStyle, "text/css; charset=utf-8");
  });

  // The page was opened: the desktop shows the code as scanned.
  router.post("/api/auth/wechat-qr/scan", Access::kPublic, [&ctx](ApiCall& call) {
    const std::string id = require_text(call.body(), "session_id", "缺少 session_id");
    const auto session = ctx.qr.mark_scanned(id, ctx.clock.now());
    const std::string status = session ? session->status : "expired";
    const bool over = status == "expired" || status == "failed";
    return json{{"status", status}, {"message", over ? kQrExpired : ""}};
  });

  // Signing in on the page with an e-mail code confirms the desktop's session for that account.
  router.post("/api/auth/wechat-qr/confirm", Access::kPublic, [&ctx](ApiCall& call) {
    const json& body = call.body();
    const std::string id = require_text(body, "session_id", "缺少 session_id");
    const std::string email = read_email(body);
    const std::string code = require_text(body, "code", "请填写验证码");
    const int64_t now = ctx.clock.now();
    const auto session = ctx.qr.get(id, now);
    if (!session || (session->status != "pending" && session->status != "scanned")) throw ApiFailure{410, kQrExpired};
    {
      auto lock = ctx.db.lock();
      require_code(ctx, email, code, now);
      ctx.auth.ensure_user(email, now);
    }
    if (!ctx.qr.confirm(id, email, now)) throw ApiFailure{410, kQrExpired};
    return json{{"status", "confirmed"}};
  });

  router.post("/api/auth/wechat-qr/status", Access::kPublic, [&ctx](ApiCall& call) {
    const std::string id = require_text(call.body(), "session_id", "缺少 session_id");
    const int64_t now = ctx.clock.now();
    // A confirmed session's token goes to the first poll only.
    const auto session = ctx.qr.claim(id, now);
    // Sessions live in memory: one from before a restart is simply over.
    if (!session) return json{{"status", "expired"}, {"expires_in", 0}, {"message", "二维码已失效，请刷新"}};
    const int64_t expires_in = std::max<int64_t>(0, (session->expires_at - now) / 1000);
    json reply{{"status", session->status}, {"expires_in", expires_in}, {"message", ""}};
    if (session->status == "failed") reply["message"] = "微信扫码登录失败";
    if (session->status == "confirmed") {
      auto lock = ctx.db.lock();
      const User user = ctx.auth.ensure_user(session->email, now);
      reply["token"] = ctx.auth.issue_token(user.id, now);
      reply["user"] = user_json(user);
    }
    return reply;
  });
}

std::string normalise_email(std::string email) {
  const auto first = email.find_first_not_of(" \t\r\n");
  const auto last = email.find_last_not_of(" \t\r\n");
  email = first == std::string::npos ? "" : email.substr(first, last - first + 1);
  std::transform(email.begin(), email.end(), email.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto at = email.find('@');
  const bool printable = std::all_of(email.begin(), email.end(),
                                     [](unsigned char c) { return c > 0x20 && c != 0x7f; });
  if (email.empty() || email.size() > 254 || !printable || at == 0 || at == std::string::npos ||
      email.find('@', at + 1) != std::string::npos || email.find('.', at) == std::string::npos ||
      email.back() == '.')
    throw ApiFailure{400, "邮箱地址格式不正确"};
  return email;
}

std::string read_email(const json& body) { return normalise_email(require_text(body, "email", "请填写邮箱地址")); }

std::string require_text(const json& body, const char* key, const std::string& message) {
  if (!body.is_object()) throw ApiFailure{400, "请求数据格式错误"};
  const auto it = body.find(key);
  if (it == body.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
    throw ApiFailure{400, message};
  return it->get<std::string>();
}

std::optional<int64_t> read_cursor(const ApiCall& call) {
  const auto raw = call.param("last_sync_time");
  if (!raw || raw->empty()) return std::nullopt;
  const auto ms = millis_from_text(*raw);
  if (!ms) throw ApiFailure{400, "last_sync_time 格式错误"};
  if (*ms <= 0) return std::nullopt;
  return ms;
}

}  // namespace kavro::service
