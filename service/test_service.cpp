/*
 * Runs a ServiceApp inside the test process and talks to it over loopback HTTP. The constructor
 * makes a temporary folder, then creates and starts the app; after that each request helper opens
 * a client on the app's port and passes the answer through to_reply. sign_in and earn_effort are
 * built on those helpers, and sign_in needs the test hooks switched on. The envelope builders at
 * the end give the bodies that tests compare with.
 */
#include "test_service.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "crypto.h"

namespace kavro::service::testing {

using nlohmann::json;

namespace {

std::filesystem::path make_temp_dir() {
  std::string templ = (std::filesystem::temp_directory_path() / "kavro_service_test_XXXXXX").string();
  // mkdtemp creates the folder and overwrites the XXXXXX in place, so templ must be writable and
  // holds the real path afterwards.
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  return templ;
}

// A request without an answer is recorded as a test failure but does not throw: the caller gets
// status 0 and a null body, and its own checks go on.
Reply to_reply(const httplib::Result& res) {
  Reply r;
  if (!res) {
    ADD_FAILURE() << "no HTTP answer: " << httplib::to_string(res.error());
    return r;
  }
  r.status = res->status;
  r.raw = res->body;
  r.headers = res->headers;
  // The false turns exceptions off, so a body that is not JSON becomes a discarded value, which
  // the next line replaces with null.
  r.body = json::parse(res->body, nullptr, false);
  if (r.body.is_discarded()) r.body = nullptr;
  return r;
}

httplib::Headers with_token(const std::string& token, httplib::Headers extra = {}) {
  // An empty token sends no Authorization header at all, which is how a test makes an anonymous
  // request.
  if (!token.empty()) extra.emplace("Authorization", "Bearer " + token);
  return extra;
}

}  // namespace

TestService::TestService() : TestService(Config{}) {}

TestService::TestService(Config config) : dir_(make_temp_dir()) {
  ServiceOptions options;
  // Port 0 lets the system choose a free port, so services can run side by side; the helpers ask
  // app_->port() for it.
  options.port = 0;
  options.data_dir = dir_ / "data";
  options.test_hooks = config.test_hooks;
  options.cors_origins = config.cors_origins;
  options.web_dir = config.web_dir;
  options.updates_dir = config.updates_dir;
  auto app = ServiceApp::create(options);
  if (!app) throw std::runtime_error(app.error().message);
  app_ = std::move(*app);
  if (auto r = app_->start(); !r) throw std::runtime_error(r.error().message);
}

TestService::~TestService() {
  // The app must go before its folder, or files would be deleted under a running service. The
  // error code keeps a failed removal from throwing out of the destructor.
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
  // EXPECT and not ASSERT, since ASSERT can only be used in functions returning void.
  EXPECT_EQ(sent.status, 200) << sent.raw;
  const Reply code = get("/__test/email-code?email=" + email);
  EXPECT_EQ(code.status, 200) << code.raw;
  const Reply login =
      post("/api/auth/email-login", {{"email", email}, {"code", code.body["data"]["code"].get<std::string>()}});
  EXPECT_EQ(login.status, 200) << login.raw;
  return login.body["data"]["token"].get<std::string>();
}

json focus_run(const std::string& id, int64_t end_ms, int64_t seconds, bool strict) {
  // Times are in milliseconds but the duration is in seconds: a run of 1800 ending at 3,600,000
  // starts at 1,800,000.
  const json session{{"id", id},           {"start_time", end_ms - seconds * 1000}, {"end_time", end_ms},
                     {"duration", seconds}, {"status", "normal"}, {"focus_mode", strict ? "strict" : "relaxed"},
                     {"updated_at", end_ms}};
  const json record{{"id", id},         {"event_type", "focus_completed"}, {"duration_seconds", 99'999},
                    {"strict_mode", true}, {"delta", 100},                  {"earned_date", "2026-01-01"},
                    {"created_at", end_ms}};
  return {{"focus_sessions", {session}}, {"effort_records", {record}}};
}

void earn_effort(TestService& svc, const std::string& token, int days) {
  ServiceClock& clock = svc.app().context().clock;
  // Goes from the oldest day to yesterday, so the service's clock moves forward between uploads.
  // The offset counts from real time, not from the previous offset: day 3 is -259,200,000 ms.
  for (int day = days; day >= 1; --day) {
    clock.set_offset(-day * 86'400'000LL);
    // The random part keeps ids distinct when a test calls this twice; a record sent again under a
    // known id settles only once.
    const std::string id = "earned-" + std::to_string(day) + "-" + random_hex(4);
    const Reply r = svc.post("/api/focus/sync-upload", focus_run(id, clock.now() - 60'000, 30'000), token);
    EXPECT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["data"]["effort_account"]["focus_settlements"][0]["delta"], 100) << r.raw;
  }
  // Back to real time, or the caller's later requests would run a day in the past.
  clock.set_offset(0);
}

json failure(const std::string& message) { return {{"success", false}, {"message", message}, {"data", nullptr}}; }
json success(const json& data) { return {{"success", true}, {"message", "ok"}, {"data", data}}; }

}  // namespace kavro::service::testing
