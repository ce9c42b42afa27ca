// Registers API routes on the HTTP listener with what every route shares: the
// {success, message, data} envelope, bearer-token resolution (401), body
// parsing (400), injected faults, CORS for configured origins, and turning any
// internal failure into a JSON 500. Set up on the main thread before listening;
// handlers then run on the listener's worker threads.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "auth_store.h"
#include "clock.h"
#include "database.h"
#include "fault_injector.h"

namespace kavro::service {

// Thrown inside a handler to answer status + message.
struct ApiFailure {
  int status;
  std::string message;
};

// What a handler sees of one request.
class ApiCall {
 public:
  ApiCall(const httplib::Request& req, std::optional<User> user) : req_(req), user_(std::move(user)) {}
  const httplib::Request& request() const { return req_; }
  // The signed-in user; only valid on routes that require a token.
  const User& user() const { return *user_; }
  // The JSON body; throws ApiFailure 400 when it is not JSON.
  const nlohmann::json& body();
  // A form or query field, nullopt when absent.
  std::optional<std::string> param(const std::string& key) const;

 private:
  const httplib::Request& req_;
  std::optional<User> user_;
  std::optional<nlohmann::json> body_;
};

enum class Access { kPublic, kToken };
using ApiHandler = std::function<nlohmann::json(ApiCall&)>;
// Answers the reply's `data` as JSON text the handler vouches for (large replies
// built from stored JSON without parsing it again).
using ApiTextHandler = std::function<std::string(ApiCall&)>;

class ApiRouter {
 public:
  ApiRouter(httplib::Server& server, Database& db, const ServiceClock& clock, FaultInjector* faults,
            std::vector<std::string> cors_origins);

  void get(const std::string& pattern, Access access, ApiHandler handler);
  void post(const std::string& pattern, Access access, ApiHandler handler);
  void get_text(const std::string& pattern, Access access, ApiTextHandler handler);
  // A route that writes its own reply (not the envelope), such as a picture; a thrown
  // ApiFailure still answers the JSON envelope.
  void get_raw(const std::string& pattern, Access access, std::function<void(ApiCall&, httplib::Response&)> handler);
  // Answers the preflights and the JSON 404 of unknown API paths. With a web
  // folder, page requests for unknown paths get its index.html (client-side routes).
  void finish(const std::filesystem::path& web_dir);

  static nlohmann::json envelope(bool success, const std::string& message, const nlohmann::json& data);

 private:
  using Responder = std::function<void(ApiCall&, httplib::Response&)>;
  httplib::Server::Handler wrap(Access access, Responder respond);
  httplib::Server::Handler wrap(Access access, ApiHandler handler);
  void add_cors(const httplib::Request& req, httplib::Response& res) const;
  bool origin_allowed(const std::string& origin) const;

  httplib::Server& server_;
  Database& db_;
  const ServiceClock& clock_;
  FaultInjector* faults_;
  std::vector<std::string> cors_origins_;
};

// The largest body any route takes (a sync upload of one domain).
inline constexpr size_t kMaxBodyBytes = 32 * 1024 * 1024;
// The largest body the route of `path` takes.
size_t body_limit(const std::string& path);

// Writes the envelope with the status.
void send_json(httplib::Response& res, int status, const nlohmann::json& body);

}  // namespace kavro::service
