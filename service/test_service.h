// Test fixture: a real service on an ephemeral loopback port with a fresh
// temporary data folder, and a small JSON client for it. One per test.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "service_app.h"

namespace kavro::service::testing {

struct Reply {
  int status = 0;
  nlohmann::json body;  // null when the body is not JSON
  std::string raw;
  httplib::Headers headers;
};

class TestService {
 public:
  struct Config {
    bool test_hooks = true;
    std::vector<std::string> cors_origins;
    std::filesystem::path web_dir;
    std::filesystem::path updates_dir;
  };
  TestService();
  explicit TestService(Config config);
  ~TestService();

  ServiceApp& app() { return *app_; }
  const std::filesystem::path& data_dir() const { return dir_; }

  Reply get(const std::string& path, const std::string& token = "", const httplib::Headers& extra = {});
  Reply post(const std::string& path, const nlohmann::json& body, const std::string& token = "");
  Reply post_raw(const std::string& path, const std::string& body, const std::string& content_type,
                 const std::string& token = "", const httplib::Headers& extra = {});
  Reply options(const std::string& path, const httplib::Headers& headers);

  // Signs in through the e-mail code flow (reading the code with the test hook).
  std::string sign_in(const std::string& email);

 private:
  std::filesystem::path dir_;
  std::unique_ptr<ServiceApp> app_;
};

// A focus upload as a client sends it after a run: the session that ended at `end_ms` after
// `seconds` of focus, and its effort record, which claims far more than the run earned.
nlohmann::json focus_run(const std::string& id, int64_t end_ms, int64_t seconds, bool strict = false);
// Gives the account `days` x 100 effort points the way a user earns them: a long run ending on
// each of the last `days` days, each uploaded while the service's clock stands on its day.
void earn_effort(TestService& svc, const std::string& token, int days);

// The envelope of a failure with `message`.
nlohmann::json failure(const std::string& message);
nlohmann::json success(const nlohmann::json& data);

}  // namespace kavro::service::testing
