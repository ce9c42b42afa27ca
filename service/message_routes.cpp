// The message centre: unread counts, messages, announcements, feedback threads and the
// temporary credentials of feedback uploads on the API listener; the signed PUT of feedback
// pictures and logs (and the public read of pictures) on the object-storage listener.
#include <cctype>

#include "clock.h"
#include "crypto.h"
#include "routes.h"

namespace kavro::service {

using nlohmann::json;

namespace {

// "127.0.0.1:41234": the bucket endpoint the client signs for and builds public URLs on.
std::string bucket_host(const ServiceContext& ctx) {
  const std::string& base = ctx.objects.base_url();
  return base.starts_with("https://") ? base.substr(8) : base;
}

// Text that is all blanks ends with `a` equal to `b` and gives an empty string. Callers rely on
// that to treat blank input as missing.
std::string trim(const std::string& text) {
  // The parameter is an unsigned char because isspace is undefined for negative values, which the
  // bytes of UTF-8 Chinese text would be where char is signed.
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  size_t a = 0, b = text.size();
  while (a < b && blank(text[a])) ++a;
  while (b > a && blank(text[b - 1])) --b;
  return text.substr(a, b - a);
}

// A stored object's URL on our own bucket under `folder`, and nothing else: the client shows
// these pictures, so no other address may get into a thread.
bool own_object_url(const ServiceContext& ctx, const json& value, const std::string& folder, const std::string& ext) {
  if (!value.is_string()) return false;
  const std::string url = value.get<std::string>();
  const std::string prefix = "https://" + bucket_host(ctx) + "/" + folder;
  // `prefix` ends in a slash and the extensions passed in hold none, so the two cannot overlap in
  // `url` and the length computed below cannot wrap around.
  if (!url.starts_with(prefix) || !url.ends_with(ext)) return false;
  const std::string name = url.substr(prefix.size(), url.size() - prefix.size() - ext.size());
  // 36 is the length of a dashed UUID, as in the patterns of the upload routes. Slashes and dots
  // are outside the set, so a name cannot climb into another folder, and a log URL does not pass
  // as a picture.
  return name.size() == 36 && name.find_first_not_of("0123456789abcdef-") == std::string::npos;
}

// The `images` of a body: null or absent is none; otherwise at most four of our picture URLs.
json read_images(const ServiceContext& ctx, const json& body) {
  const auto it = body.find("images");
  if (it == body.end() || it->is_null()) return json::array();
  if (!it->is_array()) throw ApiFailure{400, "图片参数无效"};
  // The count is checked before any address, so five bad addresses report the limit and not an
  // invalid URL.
  if (it->size() > static_cast<size_t>(MessageStore::kMaxImages)) throw ApiFailure{400, "最多上传 4 张图片"};
  for (const auto& url : *it)
    if (!own_object_url(ctx, url, "feedback/", ".jpg")) throw ApiFailure{400, "图片地址无效"};
  return *it;
}

// An absent or null field reads as empty text, so each caller decides whether the field is
// required. The limit counts code points after trimming: 1000 characters with a space on either
// side still pass a limit of 1000.
std::string read_text(const json& body, const char* key, size_t limit, const std::string& too_long) {
  const auto it = body.find(key);
  if (it == body.end() || it->is_null()) return "";
  if (!it->is_string()) throw ApiFailure{400, "请求参数无效"};
  std::string text = trim(it->get<std::string>());
  if (text_length(text) > limit) throw ApiFailure{400, too_long};
  return text;
}

std::string uri_component(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    // `c` is unsigned, which keeps isalnum defined and both table indexes below within 0 to 15.
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' ||
        c == '(' || c == ')') {
      out.push_back(static_cast<char>(c));
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Checks the signed PUT of a feedback upload: a live credential, its session token, a signing
// window around now, and the HMAC-SHA1 signature over method, path and host.
bool signed_upload(ServiceContext& ctx, const httplib::Request& req) {
  std::map<std::string, std::string> fields;
  const std::string header = req.get_header_value("Authorization");
  size_t at = 0;
  // The last pair has no '&' after it: find returns npos, min turns that into the header's length,
  // and `at` then moves one past it and ends the loop. An empty header makes one pass that stores
  // nothing.
  while (at <= header.size()) {
    const size_t end = std::min(header.find('&', at), header.size());
    const std::string pair = header.substr(at, end - at);
    // Only the first '=' splits the pair, so a value may contain more of them. Values are kept as
    // sent, without percent-decoding.
    const size_t eq = pair.find('=');
    if (eq != std::string::npos) fields[pair.substr(0, eq)] = pair.substr(eq + 1);
    at = end + 1;
  }
  const std::string key_time = fields["q-key-time"];
  // A missing field reads as empty text and fails these comparisons. Both times must match because
  // only the key time is used from here on, and the host-only header list and empty parameter list
  // are what the string rebuilt below assumes.
  if (fields["q-sign-algorithm"] != "sha1" || fields["q-sign-time"] != key_time ||
      fields["q-header-list"] != "host" || !fields["q-url-param-list"].empty())
    return false;
  const size_t semi = key_time.find(';');
  if (semi == std::string::npos) return false;
  int64_t start = 0, end = 0;
  try {
    // stoll throws when there are no digits or the number does not fit; the catch turns both into
    // a refusal.
    start = std::stoll(key_time.substr(0, semi));
    end = std::stoll(key_time.substr(semi + 1));
  } catch (...) {
    return false;
  }
  const int64_t now_s = ctx.clock.now() / 1000;
  // Both ends are inclusive and the window may span at most an hour. With 600 seconds, a start 60
  // seconds ago passes, a start 120 seconds ahead is too early, and a start 700 seconds ago closed
  // 100 seconds ago.
  if (start > now_s || end < now_s || end - start > 3600) return false;
  // The credential's own expiry is checked apart from the window, so a signature whose window is
  // still open fails once its credential has run out.
  const auto credential = ctx.messages.credential(fields["q-ak"], now_s);
  if (!credential || !equal_secret(req.get_header_value("x-cos-security-token"), credential->session_token))
    return false;
  // Signing takes two steps: the secret key signs the time range, and the result signs the
  // request. A changed time range alters both the derived key and the text under it.
  const std::string sign_key = hmac_sha1_hex(credential->secret_key, key_time);
  // The empty line after the path stands for the parameter list, which was required to be empty
  // above. The host is this service's own and not the request's Host header, so a signature made
  // for another host fails.
  const std::string http_string = "put\n" + req.path + "\n\nhost=" + uri_component(bucket_host(ctx)) + "\n";
  const std::string to_sign = "sha1\n" + key_time + "\n" + sha1_hex(http_string) + "\n";
  return equal_secret(hmac_sha1_hex(sign_key, to_sign), fields["q-signature"]);
}

// Feedback objects share the attachment folder under a name derived from their path.
std::string object_key(const std::string& path) { return sha256_hex("feedback-object:" + path).substr(0, 32); }

}  // namespace

// The handlers keep `ctx` by reference, so it must outlive the router. They return the payload of
// a success and throw ApiFailure for a refusal.
void add_message_routes(ApiRouter& router, ServiceContext& ctx) {
  router.get("/api/messages/unread", Access::kToken, [&ctx](ApiCall& call) { return ctx.messages.unread(call.user().id); });
  router.get("/api/messages", Access::kToken, [&ctx](ApiCall& call) { return ctx.messages.list(call.user().id); });
  router.post("/api/messages/read-all", Access::kToken, [&ctx](ApiCall& call) {
    ctx.messages.read_all(call.user().id);
    return json::object();
  });

  // Registered before the announcement by id, which would match "popup" too.
  router.get("/api/announcements/popup", Access::kToken, [&ctx](ApiCall& call) { return ctx.messages.popup(call.user().id); });
  // Only 1 to 64 lower-case hex digits match here; other text after the slash does not reach this
  // handler.
  router.get(R"(/api/announcements/([0-9a-f]{1,64}))", Access::kToken, [&ctx](ApiCall& call) {
    auto found = ctx.messages.announcement(call.request().matches[1]);
    if (!found) throw ApiFailure{404, "公告不存在"};
    return *found;
  });
  router.post("/api/announcements/read", Access::kToken, [&ctx](ApiCall& call) {
    const json& body = call.body();
    // A body that is not an object gets the end iterator, so it fails the first test below, before
    // anything is dereferenced.
    const auto ids = body.is_object() ? body.find("ids") : body.end();
    if (ids == body.end() || !ids->is_array() || ids->size() > 100 ||
        !std::all_of(ids->begin(), ids->end(), [](const json& id) { return id.is_string(); }))
      throw ApiFailure{400, "公告参数无效"};
    // Ids that name no announcement are skipped by the store and do not fail the request.
    ctx.messages.mark_announcements_read(call.user().id, *ids);
    return json::object();
  });

  router.get("/api/feedback/my-list", Access::kToken, [&ctx](ApiCall& call) {
    return ctx.messages.feedback_list(call.user().id);
  });
  // This read has a side effect: the store marks the thread's replies as read. Another account's
  // thread gets the same 404 as one that does not exist.
  router.get(R"(/api/feedback/([0-9a-f]{32})/messages)", Access::kToken, [&ctx](ApiCall& call) {
    auto found = ctx.messages.thread(call.user().id, call.request().matches[1]);
    if (!found) throw ApiFailure{404, "反馈不存在"};
    return *found;
  });
  router.post(R"(/api/feedback/([0-9a-f]{32})/messages)", Access::kToken, [&ctx](ApiCall& call) {
    const json& body = call.body();
    if (!body.is_object()) throw ApiFailure{400, "请求参数无效"};
    const std::string content = read_text(body, "content", MessageStore::kMaxText, "内容不能超过 1000 字");
    const json images = read_images(ctx, body);
    // `content` is already trimmed, so blanks count as empty here, while a picture alone is enough
    // for a follow-up.
    if (content.empty() && images.empty()) throw ApiFailure{400, "回复内容不能为空"};
    // The two refusals throw before anything is stored; only kAdded leaves the switch and reaches
    // the empty success body.
    switch (ctx.messages.add_user_message(call.user().id, call.request().matches[1], content, images, ctx.clock.now())) {
      case MessageStore::Reply::kUnknown: throw ApiFailure{404, "反馈不存在"};
      case MessageStore::Reply::kWaiting: throw ApiFailure{409, "请等待回复后再继续追问"};
      case MessageStore::Reply::kAdded: break;
    }
    return json::object();
  });
  router.post("/api/feedback", Access::kToken, [&ctx](ApiCall& call) {
    const json& body = call.body();
    if (!body.is_object()) throw ApiFailure{400, "请求参数无效"};
    const std::string content = read_text(body, "content", MessageStore::kMaxText, "反馈内容不能超过 1000 字");
    // Unlike a follow-up, new feedback needs text even when it carries pictures.
    if (content.empty()) throw ApiFailure{400, "反馈内容不能为空"};
    const std::string contact = read_text(body, "contact", MessageStore::kMaxContact, "联系方式不能超过 100 字");
    const json images = read_images(ctx, body);
    // An absent `log_url` and an explicit null both become null here and are accepted. Any other
    // value that is not a string fails the URL check.
    const json log_url = body.value("log_url", json());
    if (!log_url.is_null() && !own_object_url(ctx, log_url, "feedback/logs/", ".txt"))
      throw ApiFailure{400, "日志地址无效"};
    // A blank contact is stored as null, not as empty text.
    const std::string id = ctx.messages.create_feedback(call.user().id, contact.empty() ? json() : json(contact), content,
                                                        images, log_url, ctx.clock.now());
    return json{{"id", id}, {"message", "感谢您的反馈！我们会尽快处理"}};
  });

  router.get("/api/cos/get-credential", Access::kToken, [&ctx](ApiCall& call) {
    // Clock values are milliseconds. This start time comes from the same clock that signed_upload
    // compares with, so a client can build its signing window on it.
    const int64_t now_s = ctx.clock.now() / 1000;
    const UploadCredential c = ctx.messages.issue_credential(call.user().id, now_s);
    return json{{"credentials", {{"tmpSecretId", c.secret_id}, {"tmpSecretKey", c.secret_key}, {"sessionToken", c.session_token}}},
                {"startTime", now_s},
                {"expiredTime", c.expires_s},
                {"bucket_host", bucket_host(ctx)}};
  });
}

// These routes sit directly on the HTTPS server, so they write the reply envelope themselves where
// the API handlers return a payload.
void add_feedback_object_routes(httplib::Server& https, ServiceContext& ctx) {
  const auto put = [&ctx](const httplib::Request& req, httplib::Response& res) {
    if (!signed_upload(ctx, req)) {
      send_json(res, 403, ApiRouter::envelope(false, "签名无效或已过期", nullptr));
      return;
    }
    // The key depends on the path alone, so the picture route below finds the bytes by deriving it
    // from the same path.
    if (auto r = ctx.objects.write(object_key(req.path), req.body); !r) {
      send_json(res, 500, ApiRouter::envelope(false, r.error().message, nullptr));
      return;
    }
    send_json(res, 200, ApiRouter::envelope(true, "ok", nullptr));
  };
  https.Put(R"(/feedback/[0-9a-f-]{36}\.jpg)", put);
  https.Put(R"(/feedback/logs/[0-9a-f-]{36}\.txt)", put);
  // Pictures are public once stored, as a thread shows them; logs stay with the service.
  https.Get(R"(/feedback/[0-9a-f-]{36}\.jpg)", [&ctx](const httplib::Request& req, httplib::Response& res) {
    const auto bytes = ctx.objects.read(object_key(req.path));
    if (!bytes) {
      send_json(res, 404, ApiRouter::envelope(false, "文件不存在", nullptr));
      return;
    }
    // 86400 seconds let browsers and shared caches keep a picture for one day.
    res.set_header("Cache-Control", "public, max-age=86400");
    res.set_content(*bytes, "image/jpeg");
  });
}

// These routes play the support side, so they need no sign-in; the reply hook finds its account by
// the email in the body.
void add_message_test_hook_routes(ApiRouter& router, ServiceContext& ctx) {
  router.post("/__test/announcements", Access::kPublic, [&ctx](ApiCall& call) {
    const json& body = call.body();
    // The object test comes first because value() throws on other JSON types. A missing field
    // reads as null and fails the string test.
    if (!body.is_object() || !body.value("title", json()).is_string() || !body.value("content", json()).is_string())
      throw ApiFailure{400, "缺少 title 或 content"};
    return json{{"id", ctx.messages.add_announcement(body, ctx.clock.now())}};
  });
  router.post("/__test/feedback/reply", Access::kPublic, [&ctx](ApiCall& call) {
    const json& body = call.body();
    const std::string content = require_text(body, "content", "缺少 content");
    const std::string email = read_email(body);
    std::optional<User> user;
    {
      // The lock covers the user lookup only and is released before the store call below, which
      // takes its own.
      auto lock = ctx.db.lock();
      user = ctx.auth.find_user_by_email(email);
    }
    if (!user) throw ApiFailure{404, "没有该用户"};
    // Without a string `feedback_id`, the store answers the user's newest feedback; a given one
    // must belong to that user.
    const auto thread = ctx.messages.add_support_reply(user->id, body.value("feedback_id", json()).is_string() ? body["feedback_id"].get<std::string>() : std::string(), content,
                                                       ctx.clock.now());
    if (!thread) throw ApiFailure{404, "反馈不存在"};
    return json{{"feedback_id", *thread}};
  });
}

}  // namespace kavro::service
