/*
 * Runs the attachment protocol end to end against a live TestService: state changes go through the
 * JSON API with a token, while the bytes travel over HTTPS to the signed URLs those calls return.
 * An attachment moves through register, reserve, upload and commit, and each apply call passes the
 * version it expects the item to have. The fixture is rebuilt for every test, so the shared id
 * "att-1" starts out unregistered each time.
 */
#include <gtest/gtest.h>

#include "crypto.h"
#include "test_service.h"

namespace kavro::service::testing {
namespace {

using nlohmann::json;

class AttachmentRoutesTest : public ::testing::Test {
 protected:
  // Must stay declared before token, whose initialiser signs in through it.
  TestService svc;
  std::string token = svc.sign_in("a@kavro.test");
  // The count is explicit: 4 marker bytes, 15 characters of text and the literal's closing NUL
  // make 20. The payload therefore holds a zero byte, and a larger count would read past the
  // literal.
  const std::string bytes = std::string("\xff\xd8\xff\xe0 a tiny picture", 20);

  // Sends one apply action and returns the reply's data. It expects status 200, so a request meant
  // to be refused has to call svc.post directly.
  json step(const std::string& action, int64_t version, json extra = json::object()) {
    json body = {{"id", "att-1"},     {"operation_id", "op1"},           {"owner_kind", "NOTE"},
                 {"owner_id", "n-1"}, {"name", "att-1.jpg"},             {"mime_type", "image/jpeg"},
                 {"size", bytes.size()}, {"created_at", 1700000000000}, {"action", action},
                 {"expected_version", version}};
    // Keys in extra replace defaults of the same name.
    body.update(extra);
    const Reply r = svc.post("/api/attachment/apply", body, token);
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body["data"];
  }

  // The HTTPS object store, trusting only the service's own certificate.
  std::unique_ptr<httplib::SSLClient> objects() {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", svc.app().https_port());
    client->set_ca_cert_path(svc.app().cert_path().c_str());
    client->enable_server_certificate_verification(true);
    return client;
  }

  static std::string path_of(const std::string& url) {
    const auto slash = url.find('/', std::string("https://").size());
    return url.substr(slash);
  }
};

TEST_F(AttachmentRoutesTest, RegisterReserveUploadCommitAndDownload) {
  const json registered = step("register", 0);
  EXPECT_EQ(registered, json::parse(R"({"item":{"remote_key":null,"blocked":false,"version":1},"conflict":false})"));

  // Each successful step raises the version by one, so the next passes the number just returned: 0
  // for register, 1 for reserve, 2 for commit, ending at 3.
  const json reserved = step("reserve", 1, {{"checksum", md5_hex(bytes)}, {"manual", false}});
  EXPECT_EQ(reserved["item"]["version"], 2);
  const std::string url = reserved["upload"]["url"];
  ASSERT_TRUE(url.starts_with("https://127.0.0.1:" + std::to_string(svc.app().https_port()) + "/objects/")) << url;
  EXPECT_EQ(reserved["upload"]["headers"]["Content-Type"], "application/octet-stream");

  auto client = objects();
  const auto put = client->Put(path_of(url), bytes, "application/octet-stream");
  ASSERT_TRUE(put) << httplib::to_string(put.error());
  EXPECT_EQ(put->status, 200);

  // upload_operation repeats the operation_id that step() sent with the reserve.
  const json committed = step("commit", 2, {{"upload_operation", "op1"}});
  EXPECT_EQ(committed["conflict"], false);
  EXPECT_EQ(committed["item"]["version"], 3);
  EXPECT_TRUE(committed["item"]["remote_key"].is_string());
  // Registering again finds the stored object: nothing to upload.
  EXPECT_EQ(step("register", 0)["item"]["remote_key"], committed["item"]["remote_key"]);

  const Reply download = svc.get("/api/attachment/download?id=att-1", token);
  ASSERT_EQ(download.status, 200);
  const auto got = client->Get(path_of(download.body["data"]["url"]));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, bytes);
  EXPECT_EQ(got->get_header_value("Access-Control-Allow-Origin"), "*");
  // A signed GET URL does not allow a PUT.
  const auto overwrite = client->Put(path_of(download.body["data"]["url"]), "evil", "application/octet-stream");
  // Asserts only that a reply arrived; the refusal itself is the HTTP status checked next.
  ASSERT_TRUE(overwrite);
  EXPECT_EQ(overwrite->status, 403);
}

// Registering leaves the item at version 1, so expecting 7 is stale. A conflict is still a 200
// reply: it reports the current version and offers no upload.
TEST_F(AttachmentRoutesTest, VersionMismatchIsAConflict) {
  step("register", 0);
  const json stale = step("reserve", 7, {{"checksum", md5_hex(bytes)}});
  EXPECT_EQ(stale["conflict"], true);
  EXPECT_FALSE(stale.contains("upload"));
  EXPECT_EQ(stale["item"]["version"], 1);
}

TEST_F(AttachmentRoutesTest, CommitChecksTheStoredBytes) {
  step("register", 0);
  const json reserved = step("reserve", 1, {{"checksum", md5_hex(bytes)}});
  auto client = objects();
  // Drops the first byte, so 19 bytes are stored where 20 were declared and the checksum differs
  // as well. The mismatch has to surface at commit, and the attachment then stays unavailable for
  // download.
  client->Put(path_of(reserved["upload"]["url"]), bytes.substr(1), "application/octet-stream");
  json body = {{"id", "att-1"}, {"owner_kind", "NOTE"}, {"action", "commit"}, {"expected_version", 2},
               {"upload_operation", "op1"}};
  const Reply r = svc.post("/api/attachment/apply", body, token);
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.body, failure("附件文件校验失败，请重新上传"));
  EXPECT_EQ(svc.get("/api/attachment/download?id=att-1", token).status, 404);
}

// Each table row has a single thing wrong, so its message shows which check refused it.
TEST_F(AttachmentRoutesTest, BadRequestsAndBadSignatures) {
  const struct {
    json body;
    const char* message;
  } cases[] = {
      {{{"owner_kind", "NOTE"}, {"action", "register"}, {"expected_version", 0}}, "附件请求缺少 id"},
      {{{"id", "x"}, {"owner_kind", "PHOTO"}, {"action", "register"}, {"expected_version", 0}}, "附件归属类型无效"},
      {{{"id", "x"}, {"owner_kind", "NOTE"}, {"action", "register"}}, "附件请求缺少 expected_version"},
      {{{"id", "x"}, {"owner_kind", "NOTE"}, {"action", "reserve"}, {"expected_version", 1}}, "附件尚未登记"},
      {{{"id", "x"}, {"owner_kind", "NOTE"}, {"action", "delete"}, {"expected_version", 0}}, "附件操作无效"},
  };
  for (const auto& c : cases) {
    const Reply r = svc.post("/api/attachment/apply", c.body, token);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(r.body, failure(c.message)) << c.body;
  }
  // Without this registration the reserve below would stop at the "not registered" error and never
  // reach the checksum check.
  step("register", 0);
  const Reply bad_sum = svc.post("/api/attachment/apply",
                                 {{"id", "att-1"}, {"owner_kind", "NOTE"}, {"action", "reserve"}, {"expected_version", 1},
                                  {"checksum", "xyz"}, {"size", 3}, {"operation_id", "op"}},
                                 token);
  EXPECT_EQ(bad_sum.body, failure("附件校验值无效"));
  EXPECT_EQ(svc.get("/api/attachment/download", token).body, failure("缺少附件 id"));

  auto client = objects();
  // The key has the 32 hex digits the route pattern wants, so the request reaches signature
  // verification and fails there with 403.
  const auto forged = client->Put("/objects/0123456789abcdef0123456789abcdef?expires=99999999999999&signature=00",
                                 "x", "application/octet-stream");
  ASSERT_TRUE(forged);
  EXPECT_EQ(forged->status, 403);
  // This key does not fit the route pattern, so no handler runs and the answer is 404 instead of
  // 403.
  const auto traversal = client->Put("/objects/..%2Fservice.sqlite3", "x", "application/octet-stream");
  ASSERT_TRUE(traversal);
  EXPECT_EQ(traversal->status, 404);
}

}  // namespace
}  // namespace kavro::service::testing
