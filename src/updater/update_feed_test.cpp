#include "updater/update_feed.h"

#include <gtest/gtest.h>

namespace kavro::updater {
namespace {

using nlohmann::json;

constexpr std::string_view kEndpoint = "http://127.0.0.1:8787/api/app-update/v2?current_version_name=1.20.2";

json feed(json changes = json::object()) {
  json f{{"version", "1.21.0"},
         {"notes", "修复同步"},
         {"title", "卡沃zu 新版"},
         {"is_force_update", true},
         {"url", "http://127.0.0.1:8787/api/app-update/packages/kavro_time-1.21.0-linux-x86_64.tar.gz"},
         {"signature", "untrusted comment: x\n..."}};
  f.update(changes);
  return f;
}

TEST(UpdateFeedTest, ANewerSignedPackageOnTheFeedsOriginIsOffered) {
  const auto offer = parse_update_feed(200, feed().dump(), "1.20.2", kEndpoint);
  ASSERT_TRUE(offer) << offer.error().message;
  ASSERT_TRUE(offer->has_value());
  EXPECT_EQ((*offer)->version, "1.21.0");
  EXPECT_EQ((*offer)->notes, "修复同步");
  EXPECT_EQ((*offer)->url, feed()["url"]);
  EXPECT_EQ((*offer)->raw["is_force_update"], true);

  // Nothing newer: no offer, and no error.
  for (const auto& [status, body, current] : std::vector<std::tuple<int, std::string, std::string>>{
           {204, "", "1.20.2"}, {200, feed().dump(), "1.21.0"}, {200, feed().dump(), "1.30.0"}}) {
    const auto none = parse_update_feed(status, body, current, kEndpoint);
    ASSERT_TRUE(none) << body;
    EXPECT_FALSE(none->has_value()) << current;
  }
}

TEST(UpdateFeedTest, MalformedOrForeignFeedsAreRefused) {
  const struct {
    const char* name;
    int status;
    std::string body;
    std::string error_start;
  } cases[] = {
      {"server error", 500, "{}", "update feed request failed with status 500"},
      {"not JSON", 200, "<html>", "failed to parse"},
      {"an array", 200, "[]", "failed to parse"},
      {"no version", 200, feed({{"version", nullptr}}).dump(), "failed to parse"},
      {"version not dotted", 200, feed({{"version", "1.21"}}).dump(), "failed to parse"},
      {"version a number", 200, feed({{"version", 2}}).dump(), "failed to parse"},
      {"no url", 200, feed({{"url", nullptr}}).dump(), "failed to parse"},
      {"no signature", 200, feed({{"signature", ""}}).dump(), "failed to parse"},
      {"signature not text", 200, feed({{"signature", json::object()}}).dump(), "failed to parse"},
      {"another host", 200, feed({{"url", "https://example.test/kavro.tar.gz"}}).dump(), "the update feed names a package outside"},
      {"another port", 200, feed({{"url", "http://127.0.0.1:9999/p.tar.gz"}}).dump(), "the update feed names a package outside"},
      {"user info hiding the host", 200, feed({{"url", "http://127.0.0.1:8787@evil.test/p"}}).dump(), "the update feed names a package outside"},
      {"file URL", 200, feed({{"url", "file:///etc/passwd"}}).dump(), "the update feed names a package outside"},
  };
  for (const auto& c : cases) {
    const auto r = parse_update_feed(c.status, c.body, "1.20.2", kEndpoint);
    ASSERT_FALSE(r) << c.name;
    EXPECT_TRUE(r.error().message.starts_with(c.error_start)) << c.name << ": " << r.error().message;
  }
}

TEST(UpdateFeedTest, PlainHttpOnlyOnLoopback) {
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://updates.example.test/api/app-update/v2", true},
      {"http://127.0.0.1:8787/x", true},
      {"http://127.9.9.9/x", true},
      {"http://localhost:8787/x", true},
      {"http://[::1]:8787/x", true},
      {"http://example.test/x", false},
      {"http://128.0.0.1/x", false},
      {"http://127.0.0.1.evil.test/x", false},
      {"http://[::1].evil.test/x", false},
      {"http://localhost.evil.test/x", false},
      {"ftp://127.0.0.1/x", false},
      {"http://@127.0.0.1/x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(allowed_update_url(c.url), c.allowed) << c.url;
}

TEST(UpdateFeedTest, TheEndpointIsFilledForThisProgram) {
  EXPECT_EQ(fill_endpoint("http://h/api/app-update/v2?current_version_name={{current_version}}&platform={{target}}"
                          "&arch={{arch}}&client=desktop",
                          "1.20.2", "linux", "x86_64"),
            "http://h/api/app-update/v2?current_version_name=1.20.2&platform=linux&arch=x86_64&client=desktop");
}

}  // namespace
}  // namespace kavro::updater
