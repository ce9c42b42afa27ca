/*
 * Runs the upload command against a scripted transport that records the requests it gets and
 * answers with a prepared result, so no network is needed. The tests compare the command's reply
 * with the recorded requests: refused input must leave no request behind, and accepted input must
 * leave exactly one with the right fields. A reply is JSON text itself, so failure messages are
 * compared with their quotes or parsed back first.
 */
#include "lib/relay/attachment_put.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "lib/relay/scripted_transport.h"

namespace kavro {
namespace {

using nlohmann::json;
using relay::HttpResponse;
using relay::ScriptedTransport;
using relay::TransportFailure;

std::string args_of(const std::string& url, const json& headers, const json& body) {
  // A brace list whose elements are all pairs starting with a string becomes a JSON object. Going
  // through dump() escapes control characters, so a header value with CR, LF or NUL reaches the
  // command as valid JSON and is judged by the header check, not the parser.
  return json{{"input", {{"url", url}, {"headers", headers}, {"body", body}}}}.dump();
}

TEST(AttachmentPut, RefusesEveryUrlNotStartingWithHttpsBeforeSending) {
  // Covers a different scheme, other letter case, a leading space, a missing slash and no text at
  // all, since the prefix is compared exactly.
  for (const char* url : {"http://cos.test/a", "HTTPS://cos.test/a", "Https://cos.test/a", "ftp://cos.test/a",
                          " https://cos.test/a", "https:/cos.test/a", ""}) {
    ScriptedTransport transport;
    CommandReply reply = attachment_put(args_of(url, json::object(), {1, 2}), transport);
    EXPECT_FALSE(reply.ok) << url;
    EXPECT_EQ(reply.json, "\"附件上传地址无效\"") << url;
    EXPECT_TRUE(transport.requests.empty()) << url;
  }
}

TEST(AttachmentPut, SendsAPutWithTheFixedContentTypeFirstAndTheGivenHeaders) {
  ScriptedTransport transport(HttpResponse{200, ""});
  // Host and CONTENT-LENGTH are spelled in different cases to show that dropping them ignores
  // case; both must be absent from `rest` below.
  json headers = {{"Host", "evil.test"},
                  {"CONTENT-LENGTH", "1"},
                  {"Authorization", "q-sign-algorithm=sha1&q-signature=abc"},
                  {"x-cos-security-token", "tok"},
                  {"Content-Type", "image/jpeg"},
                  {"X-Empty", ""}};
  CommandReply reply = attachment_put(args_of("https://cos.test/a.jpg?x=1", headers, {0, 255, 10, 13}), transport);
  EXPECT_TRUE(reply.ok);
  EXPECT_EQ(reply.json, "200");
  // The next line takes the first element, so the test must stop here if nothing was sent.
  ASSERT_EQ(transport.requests.size(), 1u);
  const auto& r = transport.requests[0];
  EXPECT_EQ(r.method, "PUT");
  EXPECT_EQ(r.url, "https://cos.test/a.jpg?x=1");
  EXPECT_TRUE(r.https_only);
  EXPECT_FALSE(r.read_body);
  EXPECT_EQ(r.body, std::string("\x00\xff\n\r", 4));
  // No timeout is passed above, so this checks the default of 60000 ms.
  EXPECT_EQ(r.timeout, std::chrono::seconds(60));
  ASSERT_GE(r.headers.size(), 1u);
  EXPECT_EQ(r.headers[0].name, "Content-Type");
  EXPECT_EQ(r.headers[0].value, "application/octet-stream");
  EXPECT_FALSE(r.headers[0].credential);
  std::map<std::string, std::string> rest;
  // Starts after the fixed Content-Type. The caller's image/jpeg is a separate later entry; from
  // index 0 both would fall on one map key and the first would be lost.
  for (size_t i = 1; i < r.headers.size(); ++i) {
    rest[r.headers[i].name] = r.headers[i].value;
    EXPECT_TRUE(r.headers[i].credential) << r.headers[i].name;
  }
  EXPECT_EQ(rest, (std::map<std::string, std::string>{{"Authorization", "q-sign-algorithm=sha1&q-signature=abc"},
                                                      {"Content-Type", "image/jpeg"},
                                                      {"X-Empty", ""},
                                                      {"x-cos-security-token", "tok"}}));
}

TEST(AttachmentPut, AnswersTheStatusWhateverItIs) {
  // An error status is still a successful reply, since the exchange itself took place.
  // json::array() is spelled out because an empty brace list would become null, which the reader
  // refuses as a body.
  for (int status : {200, 204, 403, 500}) {
    ScriptedTransport transport(HttpResponse{status, ""});
    CommandReply reply = attachment_put(args_of("https://cos.test/a", json::object(), json::array()), transport);
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.json, std::to_string(status));
    ASSERT_EQ(transport.requests.size(), 1u);
    EXPECT_EQ(transport.requests[0].body, "");
  }
}

TEST(AttachmentPut, TransportFailuresCarryTheirPrefix) {
  // The same call fails at two different stages, and only the stage decides which prefix appears.
  ScriptedTransport build(std::unexpected(TransportFailure{TransportFailure::Stage::build, "no handle"}));
  EXPECT_EQ(attachment_put(args_of("https://cos.test/a", json::object(), {1}), build).json,
            "\"网络客户端初始化失败: no handle\"");
  ScriptedTransport send(std::unexpected(TransportFailure{TransportFailure::Stage::send, "timed out"}));
  CommandReply reply = attachment_put(args_of("https://cos.test/a", json::object(), {1}), send);
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.json, "\"文件上传失败: timed out\"");
}

TEST(AttachmentPut, MalformedHeadersAreRefusedAndNothingIsSent) {
  // Values with a line break or NUL, and names with a space, a colon, a line break or no
  // characters. The NUL case gives its length of 3 explicitly, or the string would stop after "a".
  json cases[] = {
      {{"x-cos-meta", "a\r\nX-Evil: 1"}},
      {{"x-cos-meta", std::string("a\0b", 3)}},
      {{"x-cos-meta", "a\nb"}},
      {{"bad name", "v"}},
      {{"bad:name", "v"}},
      {{"", "v"}},
      {{"x\r\ny", "v"}},
  };
  for (const json& headers : cases) {
    ScriptedTransport transport;
    CommandReply reply = attachment_put(args_of("https://cos.test/a", headers, {1}), transport);
    EXPECT_FALSE(reply.ok) << headers.dump();
    EXPECT_THAT(json::parse(reply.json).get<std::string>(), testing::StartsWith("文件上传失败: ")) << headers.dump();
    EXPECT_TRUE(transport.requests.empty()) << headers.dump();
  }
}

TEST(AttachmentPut, ArgumentErrorsComeBeforeTheUrlCheckAndSendNothing) {
  // The first text breaks two rules, an http URL and a byte of 256. The argument error must win,
  // because the whole text is read before the URL is examined.
  for (const std::string& args : {std::string(R"({"input":{"url":"http://x","headers":{},"body":[256]}})"),
                                 std::string(R"({"input":{"url":"https://x","headers":{},"body":[-1]}})"),
                                 std::string(R"({"input":{"url":"https://x","headers":{"a":1},"body":[]}})"),
                                 std::string("{}")}) {
    ScriptedTransport transport;
    CommandReply reply = attachment_put(args, transport);
    EXPECT_FALSE(reply.ok);
    EXPECT_THAT(json::parse(reply.json).get<std::string>(),
                testing::StartsWith("invalid args `input` for command `attachment_put`: "))
        << args;
    EXPECT_TRUE(transport.requests.empty());
  }
}

}  // namespace
}  // namespace kavro
