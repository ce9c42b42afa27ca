/*
 * Each route handler is wrapped so that one request passes through fixed steps: CORS headers, body
 * size check, injected fault, token lookup, then the handler itself. A step that fails answers
 * with the JSON envelope and the handler does not run. Exceptions derived from std::exception and
 * ApiFailure are turned into envelopes as well. The registered lambdas hold a pointer to the
 * router, so it must outlive the server's use of them. Preflights and bodiless error replies are
 * handled outside the wrapper, by what finish() installs.
 */
#include "api_router.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <iostream>
#include <thread>

#include "clock.h"
#include "json_input.h"

namespace kavro::service {

using nlohmann::json;

// Parses on the first call and keeps the tree, so the returned reference lives as long as this
// ApiCall. A failed parse stores nothing, and a second call throws again.
const json& ApiCall::body() {
  if (!body_) {
    // Copies and dumps of a JSON tree recurse; refuse deep nesting first.
    if (nested_deeper_than(req_.body, kMaxRequestDepth)) throw ApiFailure{400, "请求数据嵌套过深"};
    std::optional<json> parsed = parse_external_json(req_.body);
    if (!parsed) throw ApiFailure{400, "请求数据格式错误"};
    body_ = std::move(*parsed);
  }
  return *body_;
}

// The suffix test comes first, so it wins over the /api/auth/ prefix. "/api/auth/login" gets 16 *
// 1024 = 16384 bytes, a path that matches no rule gets 1048576.
size_t body_limit(const std::string& path) {
  constexpr size_t kKiB = 1024, kMiB = 1024 * kKiB;
  if (path.ends_with("/sync-upload") || path == "/api/rewards/upload" || path == "/api/fruit/upload") return kMaxBodyBytes;
  if (path.starts_with("/api/auth/")) return 16 * kKiB;
  return 1 * kMiB;
}

std::optional<std::string> ApiCall::param(const std::string& key) const {
  // A missing field would otherwise read as an empty string; this check keeps "absent" apart from
  // "present but empty".
  if (!req_.has_param(key.c_str())) return std::nullopt;
  return req_.get_param_value(key.c_str());
}

json ApiRouter::envelope(bool success, const std::string& message, const json& data) {
  return json{{"success", success}, {"message", message}, {"data", data}};
}

void send_json(httplib::Response& res, int status, const json& body) {
  res.status = status;
  // The replace handler swaps invalid UTF-8 for U+FFFD instead of throwing. That matters in the
  // catch blocks of wrap(), where a throw from here would escape the wrapper.
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json; charset=utf-8");
}

ApiRouter::ApiRouter(httplib::Server& server, Database& db, const ServiceClock& clock, FaultInjector* faults,
                     std::vector<std::string> cors_origins)
    : server_(server), db_(db), clock_(clock), faults_(faults), cors_origins_(std::move(cors_origins)) {}

bool ApiRouter::origin_allowed(const std::string& origin) const {
  return !origin.empty() && std::find(cors_origins_.begin(), cors_origins_.end(), origin) != cors_origins_.end();
}

void ApiRouter::add_cors(const httplib::Request& req, httplib::Response& res) const {
  const std::string origin = req.get_header_value("Origin");
  if (!origin_allowed(origin)) return;
  // The header can name just one origin, so the request's own is echoed; Vary stops a cache from
  // serving that reply to another origin.
  res.set_header("Access-Control-Allow-Origin", origin);
  res.set_header("Vary", "Origin");
}

httplib::Server::Handler ApiRouter::wrap(Access access, ApiHandler handler) {
  // The two-argument lambda converts only to Responder, so this picks the other overload and does
  // not recurse. The handler finishes before res is written.
  return wrap(access, [handler = std::move(handler)](ApiCall& call, httplib::Response& res) {
    json data = handler(call);
    send_json(res, 200, envelope(true, "ok", data));
  });
}

httplib::Server::Handler ApiRouter::wrap(Access access, Responder respond) {
  return [this, access, respond = std::move(respond)](const httplib::Request& req, httplib::Response& res) {
    // Set before anything can fail, so that a page on an allowed origin can read the error replies
    // too.
    add_cors(req, res);
    try {
      // The listener takes bodies up to kMaxBodyBytes; most routes need far less.
      if (req.body.size() > body_limit(req.path)) throw ApiFailure{413, "请求数据过大"};
      if (faults_) {
        // Faults are looked up without the leading slash, "/api/x" as "api/x", and before the
        // token check, so they also hit signed-out calls. One with only a delay falls through to
        // the real handler.
        if (auto fault = faults_->take(req.path.substr(1))) {
          if (fault->delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fault->delay_ms));
          if (fault->status >= 400) {
            send_json(res, fault->status, envelope(false, fault->message, nullptr));
            return;
          }
          if (!fault->errors.is_null()) {
            send_json(res, 200, envelope(true, "ok", json{{"errors", fault->errors}}));
            return;
          }
        }
      }
      std::optional<User> user;
      if (access == Access::kToken) {
        const std::string header = req.get_header_value("Authorization");
        constexpr std::string_view kBearer = "Bearer ";
        // The strict comparison turns away a bare "Bearer " with no token, without a database
        // lookup.
        if (header.size() > kBearer.size() && header.compare(0, kBearer.size(), kBearer) == 0) {
          // The lock ends with this block, so the handler runs without it.
          auto lock = db_.lock();
          user = AuthStore(db_).user_for_token(header.substr(kBearer.size()), clock_.now());
        }
        if (!user) {
          send_json(res, 401, envelope(false, "登录已过期，请重新登录", nullptr));
          return;
        }
      }
      ApiCall call(req, std::move(user));
      respond(call, res);
    } catch (const ApiFailure& f) {
      // ApiFailure does not derive from std::exception, so the clause below would not catch it.
      send_json(res, f.status, envelope(false, f.message, nullptr));
    } catch (const std::exception& e) {
      std::cerr << "kavro_service: " << req.method << " " << req.path << " failed: " << e.what() << std::endl;
      send_json(res, 500, envelope(false, "服务器内部错误，请稍后重试", nullptr));
    }
  };
}

void ApiRouter::get(const std::string& pattern, Access access, ApiHandler handler) {
  server_.Get(pattern, wrap(access, std::move(handler)));
}

void ApiRouter::post(const std::string& pattern, Access access, ApiHandler handler) {
  server_.Post(pattern, wrap(access, std::move(handler)));
}

void ApiRouter::get_text(const std::string& pattern, Access access, ApiTextHandler handler) {
  server_.Get(pattern, wrap(access, Responder([handler = std::move(handler)](ApiCall& call, httplib::Response& res) {
                const std::string data = handler(call);
                std::string body;
                body.reserve(data.size() + 48);
                // The text is spliced in unchecked, so the handler must return one complete JSON
                // value, "null" rather than an empty string. Keys are in the sorted order that
                // json::dump gives. The wrapper adds 8 + 31 = 39 characters, within the 48
                // reserved.
                body.append(R"({"data":)").append(data).append(R"(,"message":"ok","success":true})");
                res.status = 200;
                res.set_content(std::move(body), "application/json; charset=utf-8");
              })));
}

void ApiRouter::get_raw(const std::string& pattern, Access access,
                        std::function<void(ApiCall&, httplib::Response&)> handler) {
  server_.Get(pattern, wrap(access, Responder(std::move(handler))));
}

void ApiRouter::finish(const std::filesystem::path& web_dir) {
  server_.Options(".*", [this](const httplib::Request& req, httplib::Response& res) {
    if (!origin_allowed(req.get_header_value("Origin"))) {
      send_json(res, 403, envelope(false, "不允许的跨域来源", nullptr));
      return;
    }
    add_cors(req, res);
    res.set_header("Access-Control-Allow-Methods", "GET, POST");
    res.set_header("Access-Control-Allow-Headers",
                   "Authorization, Content-Type, Accept, X-App-Version-Name, X-App-Version-Code, "
                   "X-App-Channel, X-App-Platform, X-App-Capabilities");
    res.set_header("Access-Control-Max-Age", "600");
    res.status = 204;
  });
  // Any status without a body (unknown path, wrong method, oversized body)
  // still answers the JSON envelope.
  std::error_code ec;
  const auto index = web_dir.empty() ? std::filesystem::path() : web_dir / "index.html";
  // Checked once at setup: an index.html added later is not noticed, though edits to an existing
  // one are, since it is read per request. With ec a file system error counts as no index instead
  // of throwing.
  const bool has_index = !index.empty() && std::filesystem::is_regular_file(index, ec);
  server_.set_error_handler([this, index, has_index](const httplib::Request& req, httplib::Response& res) {
    // Replies that already carry a body, such as a handler's own 404 envelope, must pass through
    // untouched.
    if (!res.body.empty()) return;
    if (has_index && res.status == 404 && req.method == "GET" && !req.path.starts_with("/api/") &&
        !req.path.starts_with("/__test/") && req.get_header_value("Accept").find("text/html") != std::string::npos) {
      std::ifstream in(index, std::ios::binary);
      std::ostringstream page;
      page << in.rdbuf();
      res.status = 200;
      res.set_content(page.str(), "text/html");
      return;
    }
    add_cors(req, res);
    const int status = res.status;
    std::string message = "请求失败";
    if (status == 404) message = "接口不存在";
    else if (status == 405) message = "请求方法不支持";
    else if (status == 413) message = "请求数据过大";
    else if (status == 400) message = "请求数据格式错误";
    send_json(res, status, envelope(false, message, nullptr));
  });
}

}  // namespace kavro::service
