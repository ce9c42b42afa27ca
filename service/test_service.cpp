#include "test_service.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kavro::service::testing {

using nlohmann::json;

namespace {

std::filesystem::path make_temp_dir() {
  std::string templ = (std::filesystem::temp_directory_path() / "kavro_service_test_XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  return templ;
}

Reply to_reply(const httplib::Result& res) {
  Reply r;
  if (!res) {
    ADD_FAILURE() << "no HTTP answer: " << httplib::to_string(res.error());
    return r;
  }
  r.status = res->status;
  r.raw = res->body;
  r.headers = res->headers;
  r.body = json::parse(res->body, nullptr, false);
  if (r.body.is_discarded()) r.body = nullptr;
  return r;
}

httplib::Headers with_token(const std::string& token, httplib::Headers extra = {}) {
  if (!token.empty()) extra.emplace("Authorization", "Bearer " + token);
  return extra;
}

}  // namespace

TestService::TestService() : TestService(Config{}) {}

TestService::TestService(Config config) : dir_(make_temp_dir()) {
  ServiceOptions options;
  options.port = 0;
  options.data_dir = dir_ / "data";
  options.test_hooks = config.test_hooks;
  options.cors_origins = config.cors_origins;
  options.web_dir = config.web_dir;
  auto app = ServiceApp::create(options);
  if (!app) throw std::runtime_error(app.error().message);
  app_ = std::move(*app);
  if (auto r = app_->start(); !r) throw std::runtime_error(r.error().message);
}

TestService::~TestService() {
  app_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

Reply TestService::get(const std::string& path, const std::string& token, const httplib::Headers& extra) {
  httplib::Client client("127.0.0.1", app_->port());
  return to_reply(client.Get(path, with_token(token, extra)));
}

Reply TestService::post(const std::string& path, const json& body, const std::string& token) {
  return post_raw(path, body.dump(), "application/json", token);
}

Reply TestService::post_raw(const std::string& path, const std::string& body, const std::string& content_type,
                            const std::string& token, const httplib::Headers& extra) {
  httplib::Client client("127.0.0.1", app_->port());
  return to_reply(client.Post(path, with_token(token, extra), body, content_type));
}

Reply TestService::options(const std::string& path, const httplib::Headers& headers) {
  httplib::Client client("127.0.0.1", app_->port());
  return to_reply(client.Options(path, headers));
}

std::string TestService::sign_in(const std::string& email) {
  const Reply sent = post("/api/auth/send-email-code", {{"email", email}, {"force_send", true}});
  EXPECT_EQ(sent.status, 200) << sent.raw;
  const Reply code = get("/__test/email-code?email=" + email);
  EXPECT_EQ(code.status, 200) << code.raw;
  const Reply login =
      post("/api/auth/email-login", {{"email", email}, {"code", code.body["data"]["code"].get<std::string>()}});
  EXPECT_EQ(login.status, 200) << login.raw;
  return login.body["data"]["token"].get<std::string>();
}

json failure(const std::string& message) { return {{"success", false}, {"message", message}, {"data", nullptr}}; }
json success(const json& data) { return {{"success", true}, {"message", "ok"}, {"data", data}}; }

}  // namespace kavro::service::testing
