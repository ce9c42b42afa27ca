/*
 * Drives the message centre of a running test service through its API and object-storage
 * listeners, and checks each change by what later requests return. Every route test starts with a
 * new service and one signed-in account, while support replies, announcements and clock changes
 * come in through the /__test routes. Within a test the requests build on each other's stored
 * state, so their order matters: some reads change what is unread. The upload test signs its
 * requests itself, as a client would, from the credentials the service hands out.
 */
#include <gtest/gtest.h>

#include "crypto.h"
#include "test_service.h"

namespace kavro::service::testing {
namespace {

using nlohmann::json;

class MessageRoutesTest : public ::testing::Test {
 protected:
  // Declared before `token`, whose initialiser signs in through it; members are initialised in the
  // order of their declaration.
  TestService svc;
  std::string token = svc.sign_in("a@kavro.test");

  std::string host() { return "127.0.0.1:" + std::to_string(svc.app().https_port()); }
  // The fixed tail is 28 characters, so an 8-digit `name` gives the 36 that the service demands. A
  // shorter one such as "a" makes an address that would be refused.
  std::string picture(const std::string& name) {
    return "https://" + host() + "/feedback/" + name + "-0000-4000-8000-000000000000.jpg";
  }
  json data(const Reply& r) const { return r.body["data"]; }

  // The client trusts the service's own certificate and verifies against it, so a TLS failure
  // shows up as an empty result, not as an HTTP status. That is why callers assert the result
  // before they read a status.
  std::unique_ptr<httplib::SSLClient> objects() {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", svc.app().https_port());
    client->set_ca_cert_path(svc.app().cert_path().c_str());
    client->enable_server_certificate_verification(true);
    return client;
  }

  // The header the client builds: HMAC-SHA1 over the key time, then over the string to sign.
  static std::string authorization(const json& c, const std::string& path, const std::string& host, int64_t start) {
    // The window is 600 seconds from `start`, which lets a test place it before, around or after
    // the service's time.
    const std::string key_time = std::to_string(start) + ";" + std::to_string(start + 600);
    std::string encoded_host = host;
    // Encodes the single colon between address and port, as the service does on its side. `host`
    // must contain one, since replace throws when find returns npos.
    encoded_host.replace(encoded_host.find(':'), 1, "%3A");
    const std::string sign_key = hmac_sha1_hex(c["tmpSecretKey"].get<std::string>(), key_time);
    const std::string to_sign = "sha1\n" + key_time + "\n" + sha1_hex("put\n" + path + "\n\nhost=" + encoded_host + "\n") + "\n";
    // The empty q-url-param-list has to be present in meaning as well as in form: the signed text
    // above has an empty line where parameters would go.
    return "q-sign-algorithm=sha1&q-ak=" + c["tmpSecretId"].get<std::string>() + "&q-sign-time=" + key_time +
           "&q-key-time=" + key_time + "&q-header-list=host&q-url-param-list=&q-signature=" +
           hmac_sha1_hex(sign_key, to_sign);
  }
};

// The service and authorization() both use these helpers, so a mistake in one would cancel out in
// the upload test. Fixed digests are what exposes it.
TEST(MessageCryptoTest, Sha1AndHmacSha1MatchKnownVectors) {
  EXPECT_EQ(sha1_hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(hmac_sha1_hex("key", "The quick brown fox jumps over the lazy dog"),
            "de7c9b85b8b78aa6bc8a7a36f70a90701c9db4d9");
}

TEST_F(MessageRoutesTest, EveryRouteNeedsASignIn) {
  // The feedback id is well formed so that the path matches its route. No such thread exists, yet
  // the reply is 401 and not 404, because sign-in is checked first.
  for (const char* path : {"/api/messages/unread", "/api/messages", "/api/announcements/popup", "/api/feedback/my-list",
                           "/api/cos/get-credential", "/api/feedback/0123456789abcdef0123456789abcdef/messages"})
    EXPECT_EQ(svc.get(path).status, 401) << path;
  for (const char* path : {"/api/messages/read-all", "/api/announcements/read", "/api/feedback"})
    EXPECT_EQ(svc.post(path, json::object()).status, 401) << path;
}

TEST_F(MessageRoutesTest, FeedbackIsAnsweredAndFollowedUpOncePerReply) {
  EXPECT_EQ(data(svc.get("/api/feedback/my-list", token)), json::array());
  // The blanks around the content must be gone when it is read back. A braced list with a single
  // string becomes a JSON array of one element.
  const Reply created = svc.post("/api/feedback",
                                 {{"contact", "  qq 123 "}, {"content", "  同步失败  "}, {"images", {picture("a1b2c3d4")}},
                                  {"log_url", nullptr}},
                                 token);
  ASSERT_EQ(created.status, 200) << created.raw;
  EXPECT_EQ(data(created)["message"], "感谢您的反馈！我们会尽快处理");
  const std::string id = data(created)["id"];

  json list = data(svc.get("/api/feedback/my-list", token));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["content"], "同步失败");
  EXPECT_EQ(list[0]["status_label"], "待回复");
  EXPECT_EQ(list[0]["last_message"], nullptr);
  // Nothing to follow up before the support side answered.
  EXPECT_EQ(svc.post("/api/feedback/" + id + "/messages", {{"content", "还在吗"}}, token).body, failure("请等待回复后再继续追问"));
  // A thread without any message counts as waiting for support, just like one whose last message
  // is the user's.
  EXPECT_EQ(data(svc.get("/api/feedback/" + id + "/messages", token))["can_reply"], false);

  // No feedback id is given, so the reply goes to the account's newest feedback, which is the one
  // created above.
  ASSERT_EQ(svc.post("/__test/feedback/reply", {{"email", "a@kavro.test"}, {"content", "已修复，请更新"}}).status, 200);
  EXPECT_EQ(data(svc.get("/api/messages/unread", token)), json({{"total", 1}, {"feedback", 1}, {"announcement", 0}}));
  const json items = data(svc.get("/api/messages", token))["items"];
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]["type"], "feedback_reply");
  EXPECT_EQ(items[0]["target_id"], id);
  EXPECT_EQ(items[0]["is_read"], false);
  // Still 1 after both lists were read: listing leaves replies unread.
  EXPECT_EQ(data(svc.get("/api/feedback/my-list", token))[0]["unread_count"], 1);

  // This request marks the reply as read, so the unread checks had to come before it.
  const json thread = data(svc.get("/api/feedback/" + id + "/messages", token));
  EXPECT_EQ(thread["feedback"]["images"], json::array({picture("a1b2c3d4")}));
  EXPECT_EQ(thread["feedback"]["status_label"], "已回复");
  ASSERT_EQ(thread["messages"].size(), 1u);
  EXPECT_EQ(thread["messages"][0]["sender_type"], "support");
  EXPECT_EQ(thread["can_reply"], true);
  // Opening the thread read the reply.
  EXPECT_EQ(data(svc.get("/api/messages/unread", token))["total"], 0);

  // A follow-up with only a picture is fine; a second one waits for the next answer.
  EXPECT_EQ(svc.post("/api/feedback/" + id + "/messages", {{"content", " "}, {"images", {picture("b1b2c3d4")}}}, token).status, 200);
  // The picture just sent is now the newest message and comes from the user, so the thread waits
  // again.
  EXPECT_EQ(svc.post("/api/feedback/" + id + "/messages", {{"content", "再问"}}, token).status, 409);
  list = data(svc.get("/api/feedback/my-list", token));
  // The comparison is exact: the preview carries only the sender and the text, so a follow-up with
  // just a picture shows an empty text.
  EXPECT_EQ(list[0]["last_message"], json({{"sender_type", "user"}, {"content", ""}}));

  // Another account sees none of it.
  const std::string other = svc.sign_in("b@kavro.test");
  // The same message as for an unknown id, so the reply does not reveal that the thread exists.
  EXPECT_EQ(svc.get("/api/feedback/" + id + "/messages", other).body, failure("反馈不存在"));
  EXPECT_EQ(svc.post("/api/feedback/" + id + "/messages", {{"content", "x"}}, other).status, 404);
  EXPECT_EQ(data(svc.get("/api/feedback/my-list", other)), json::array());
  // This account exists but has no feedback, so there is nothing to answer.
  EXPECT_EQ(svc.post("/__test/feedback/reply", {{"email", "b@kavro.test"}, {"content", "x"}}).status, 404);
}

TEST_F(MessageRoutesTest, FeedbackInputIsChecked) {
  // One character over the limit of 1000.
  const std::string long_text(1001, 'x');
  // Each body breaks one rule and must give that rule's own message. The five pictures are the
  // exception: their names are too short as well, so the message about the limit shows that the
  // count is checked first. The picture offered as a log has the wrong folder and extension.
  const struct {
    json body;
    int status;
    std::string message;
  } cases[] = {
      {{{"content", "   "}}, 400, "反馈内容不能为空"},
      {{{"content", long_text}}, 400, "反馈内容不能超过 1000 字"},
      {{{"content", "ok"}, {"contact", std::string(101, 'c')}}, 400, "联系方式不能超过 100 字"},
      {{{"content", "ok"}, {"images", {"https://evil.test/feedback/x.jpg"}}}, 400, "图片地址无效"},
      {{{"content", "ok"}, {"images", {"javascript:alert(1)"}}}, 400, "图片地址无效"},
      {{{"content", "ok"}, {"images", json::array({picture("a"), picture("b"), picture("c"), picture("d"), picture("e")})}},
       400, "最多上传 4 张图片"},
      {{{"content", "ok"}, {"log_url", picture("a1b2c3d4")}}, 400, "日志地址无效"},
      {{{"content", 5}}, 400, "请求参数无效"},
  };
  for (const auto& c : cases) {
    const Reply r = svc.post("/api/feedback", c.body, token);
    EXPECT_EQ(r.status, c.status) << c.body.dump();
    EXPECT_EQ(r.body, failure(c.message)) << c.body.dump();
  }
  // 1,000 characters of Chinese text are within the limit.
  std::string chinese;
  // Each of these characters takes three bytes in UTF-8, so the text is 3000 bytes long and would
  // fail a limit counted in bytes.
  for (int i = 0; i < 1000; ++i) chinese += "字";
  EXPECT_EQ(svc.post("/api/feedback", {{"content", chinese}}, token).status, 200);
  EXPECT_EQ(svc.get("/api/feedback/0123456789abcdef0123456789abcdef/messages", token).status, 404);
}

TEST_F(MessageRoutesTest, AnnouncementsPopUpOnceAndAreReadPerAccount) {
  // Having nothing to pop up is a success with null data, not a 404.
  EXPECT_EQ(svc.get("/api/announcements/popup", token).body, success(nullptr));
  // Without a `popup` flag an announcement counts as unread but is not offered as a popup.
  const std::string plain = data(svc.post("/__test/announcements", {{"title", "维护"}, {"content", "今晚维护"}}))["id"];
  const std::string pop = data(svc.post("/__test/announcements", {{"title", "新版本"}, {"content", "<b>1.21</b>"},
                                                                   {"images", {"https://cdn.test/a.png"}},
                                                                   {"link_url", "https://kavro.test/notes"}, {"popup", true}}))["id"];
  EXPECT_EQ(data(svc.get("/api/messages/unread", token)), json({{"total", 2}, {"feedback", 0}, {"announcement", 2}}));
  // Fetching the popup does not mark it read; the request to the read route further down does.
  const json popup = data(svc.get("/api/announcements/popup", token));
  EXPECT_EQ(popup["id"], pop);
  EXPECT_EQ(popup["content"], "<b>1.21</b>");
  EXPECT_EQ(popup["link_url"], "https://kavro.test/notes");
  EXPECT_EQ(data(svc.get("/api/announcements/" + plain, token))["link_url"], nullptr);
  EXPECT_EQ(svc.get("/api/announcements/abc123", token).body, failure("公告不存在"));

  // The unknown id is ignored and does not fail the request or keep the valid one from being
  // marked.
  ASSERT_EQ(svc.post("/api/announcements/read", {{"ids", {pop, "unknown"}}}, token).status, 200);
  EXPECT_EQ(svc.get("/api/announcements/popup", token).body, success(nullptr));
  EXPECT_EQ(data(svc.get("/api/messages/unread", token))["announcement"], 1);
  const std::string other = svc.sign_in("b@kavro.test");
  // Read marks belong to an account, so the second one is still offered the popup that the first
  // has read.
  EXPECT_EQ(data(svc.get("/api/announcements/popup", other))["id"], pop);

  // A string in place of the array, an array with a number, and no ids at all.
  for (const json& body : {json{{"ids", "x"}}, json{{"ids", {1}}}, json::object()})
    EXPECT_EQ(svc.post("/api/announcements/read", body, token).body, failure("公告参数无效"));
  ASSERT_EQ(svc.post("/api/messages/read-all", json::object(), token).status, 200);
  EXPECT_EQ(data(svc.get("/api/messages/unread", token))["total"], 0);
  const json items = data(svc.get("/api/messages", token))["items"];
  // Read announcements stay in the list; only their flag changes.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["type"], "announcement");
  EXPECT_TRUE(items[0]["is_read"].get<bool>() && items[1]["is_read"].get<bool>());
  // Marking everything read for the first account left the second one's count alone.
  EXPECT_EQ(data(svc.get("/api/messages/unread", other))["total"], 2);
}

TEST_F(MessageRoutesTest, SignedUploadsAreStoredAndPicturesReadBack) {
  const json reply = data(svc.get("/api/cos/get-credential", token));
  EXPECT_EQ(reply["bucket_host"], host());
  const json c = reply["credentials"];
  // All windows below are set against the service's own start time, not the clock of the test
  // process.
  const int64_t now_s = reply["startTime"];
  EXPECT_EQ(reply["expiredTime"].get<int64_t>() - now_s, 1800);

  const std::string path = "/feedback/a1b2c3d4-0000-4000-8000-000000000000.jpg";
  auto client = objects();
  const auto put = [&](const std::string& p, const std::string& auth, const std::string& session) {
    return client->Put(p, {{"Authorization", auth}, {"x-cos-security-token", session}}, "jpeg-bytes",
                       "application/octet-stream");
  };
  const std::string session = c["sessionToken"];
  // Each row departs from a valid request in one respect, apart from the last, which has no
  // signature at all. A start 700 seconds back closed 100 seconds ago; a start 120 seconds ahead
  // has not opened.
  const struct {
    std::string what, auth, session;
  } refused[] = {
      {"wrong token", authorization(c, path, host(), now_s - 60), "nope"},
      {"signed for another path", authorization(c, "/feedback/other.jpg", host(), now_s - 60), session},
      {"signed for another host", authorization(c, path, "cos.test:443", now_s - 60), session},
      {"window not yet open", authorization(c, path, host(), now_s + 120), session},
      {"window closed", authorization(c, path, host(), now_s - 700), session},
      {"no header", "", session},
  };
  for (const auto& r : refused) {
    const auto res = put(path, r.auth, r.session);
    // A refusal must arrive as an HTTP reply; a failed connection would give no result and must
    // not pass for one.
    ASSERT_TRUE(res) << r.what;
    EXPECT_EQ(res->status, 403) << r.what;
  }
  const auto stored = put(path, authorization(c, path, host(), now_s - 60), session);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->status, 200);
  // The picture is fetched without any signature or token.
  const auto read = client->Get(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 200);
  EXPECT_EQ(read->body, "jpeg-bytes");

  // Logs are stored but never served back.
  const std::string log_path = "/feedback/logs/a1b2c3d4-0000-4000-8000-000000000000.txt";
  // The log needs a signature of its own, because the path is part of the signed text.
  EXPECT_EQ(put(log_path, authorization(c, log_path, host(), now_s - 60), session)->status, 200);
  EXPECT_EQ(client->Get(log_path)->status, 404);

  // Expired credentials sign nothing.
  ASSERT_EQ(svc.post("/__test/clock", {{"offset_ms", 1'801'000}}).status, 200);
  // The credential ended at 1800 seconds. The new window opens 60 seconds before the moved clock
  // and is still running, so only the expiry can cause the refusal.
  const int64_t later = now_s + 1801;
  EXPECT_EQ(put(path, authorization(c, path, host(), later - 60), session)->status, 403);
}

}  // namespace
}  // namespace kavro::service::testing
