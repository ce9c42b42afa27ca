/*
 * Drives api_request through the overload that takes a transport, using a ScriptedTransport that
 * records requests and can be given the reply or failure to return. Request tests inspect the
 * recorded URL, method, headers, body and timeout; reply tests compare the JSON of the
 * CommandReply. Most tests loop over a table of cases with a fresh transport for each, so that
 * recorded requests do not mix. Expected JSON is often compared as exact text, which makes key
 * order and number formatting part of the tested behaviour.
 */
#include "lib/relay/api_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "lib/relay/scripted_transport.h"

namespace kavro {
namespace {

using nlohmann::json;
using relay::HttpHeader;
using relay::HttpResponse;
using relay::ScriptedTransport;
using relay::TransportFailure;

// The inner pair starts with a string, so the braces build an object, {"input": ...}, and not an
// array.
std::string args_of(const json& input) { return json{{"input", input}}.dump(); }

json base_input() { return {{"baseUrl", "http://svc.test/"}, {"path", "api/todos/sync-download"}}; }

// Keeps order and duplicates but drops the credential flag, which has to be checked separately.
std::vector<std::pair<std::string, std::string>> header_pairs(const relay::HttpRequest& r) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const HttpHeader& h : r.headers) out.emplace_back(h.name, h.value);
  return out;
}

// Only slashes at the seam are merged: "api//x/" keeps its inner and trailing ones, and an empty
// path still leaves the URL ending in one slash.
TEST(ApiRequest, JoinsBaseAndPathWithExactlyOneSlash) {
  struct Case {
    const char* base;
    const char* path;
    const char* url;
  } cases[] = {
      {"http://svc.test", "api/x", "http://svc.test/api/x"},
      {"http://svc.test///", "///api/x", "http://svc.test/api/x"},
      {"http://svc.test/base/", "api/x?last_sync_time=5", "http://svc.test/base/api/x?last_sync_time=5"},
      {"http://svc.test/", "", "http://svc.test/"},
      {"http://svc.test/", "api//x/", "http://svc.test/api//x/"},
  };
  for (const auto& c : cases) {
    ScriptedTransport transport;
    api_request(args_of({{"baseUrl", c.base}, {"path", c.path}}), transport);
    // An ASSERT, because the next line would index an empty vector if nothing had been sent.
    ASSERT_EQ(transport.requests.size(), 1u);
    EXPECT_EQ(transport.requests[0].url, c.url) << c.base << " + " << c.path;
  }
}

// Wrong case ("post", "Delete") and an unlisted method ("PATCH") fall back to GET without an
// error, so a request still goes out for each row.
TEST(ApiRequest, OnlyExactUpperCaseMethodsLeaveGet) {
  struct Case {
    // A json value rather than a string, so that one row can pass an explicit null.
    json method;
    const char* sent;
  } cases[] = {
      {"POST", "POST"}, {"PUT", "PUT"},     {"DELETE", "DELETE"}, {"post", "GET"},
      {"PATCH", "GET"}, {"Delete", "GET"}, {nullptr, "GET"},      {"GET", "GET"},
  };
  for (const auto& c : cases) {
    ScriptedTransport transport;
    json input = base_input();
    input["method"] = c.method;
    api_request(args_of(input), transport);
    ASSERT_EQ(transport.requests.size(), 1u);
    EXPECT_EQ(transport.requests[0].method, c.sent) << c.method.dump();
    // Without content, only POST and PUT announce an empty body.
    EXPECT_EQ(transport.requests[0].body.has_value(), c.sent == std::string("POST") || c.sent == std::string("PUT"));
  }
  // An absent key is a different input from the null row above, with the same result.
  ScriptedTransport absent;
  api_request(args_of(base_input()), absent);
  EXPECT_EQ(absent.requests.at(0).method, "GET");
}

// The version and platform values come from the context constants, so changing those means
// changing the expectations here.
TEST(ApiRequest, SendsTheClientHeadersInOrder) {
  ScriptedTransport transport;
  json input = base_input();
  input["token"] = "tok-1";
  input["capabilities"] = "period-v1,attachments-v1";
  api_request(args_of(input), transport);
  ASSERT_EQ(transport.requests.size(), 1u);
  const auto& r = transport.requests[0];
  using Pair = std::pair<std::string, std::string>;
  EXPECT_THAT(header_pairs(r), testing::ElementsAre(Pair{"Accept", "application/json"},
                                                    Pair{"X-App-Version-Name", "1.20.2"},
                                                    Pair{"X-App-Version-Code", "12002"},
                                                    Pair{"X-App-Channel", "official"},
                                                    Pair{"X-App-Platform", "linux"},
                                                    Pair{"X-App-Capabilities", "period-v1,attachments-v1"},
                                                    Pair{"Authorization", "Bearer tok-1"}));
  // Only the bearer token is a credential that a redirect to another origin must lose.
  for (const auto& h : r.headers) EXPECT_EQ(h.credential, h.name == "Authorization") << h.name;
  // A GET without content has no body at all, unlike the engaged empty body of a POST.
  EXPECT_FALSE(r.body.has_value());
  // Neither this flag nor read_body is set while building the request, so these two lines pin the
  // defaults of HttpRequest.
  EXPECT_FALSE(r.https_only);
  EXPECT_TRUE(r.read_body);
}

TEST(ApiRequest, EmptyOrNullTokenAndCapabilitiesSendNoHeader) {
  // Null is dropped while the arguments are read, whereas the empty string gets through and is
  // skipped only when the headers are built.
  for (const json& value : {json(""), json(nullptr)}) {
    ScriptedTransport transport;
    json input = base_input();
    input["token"] = value;
    input["capabilities"] = value;
    api_request(args_of(input), transport);
    ASSERT_EQ(transport.requests.size(), 1u);
    for (const auto& h : transport.requests[0].headers) {
      EXPECT_NE(h.name, "Authorization");
      EXPECT_NE(h.name, "X-App-Capabilities");
    }
    // Five is the fixed set: Accept, the two version headers, channel and platform. A GET without
    // content adds no Content-Type.
    EXPECT_EQ(transport.requests[0].headers.size(), 5u);
  }
}

// Form fields are sent in key order, so event_uuid precedes skin_id although the row lists them
// the other way round. In the encoded text a space becomes +, ~ becomes %7E, and the three UTF-8
// bytes of 中 become %E4%B8%AD. An empty form still beats the body and sends empty content with the
// form type.
TEST(ApiRequest, FormWinsOverBodyAndBodyIsCompactSortedJson) {
  struct Case {
    const char* name;
    json form;  // discarded: key absent
    json body;  // discarded: key absent
    std::optional<std::string> content_type;
    std::optional<std::string> sent;
  } cases[] = {
      {"form beside body", {{"skin_id", "a b~"}, {"event_uuid", "中"}}, {{"x", 1}},
       "application/x-www-form-urlencoded", "event_uuid=%E4%B8%AD&skin_id=a+b%7E"},
      {"empty form beside body", json::object(), {{"x", 1}}, "application/x-www-form-urlencoded", ""},
      {"body only", json(json::value_t::discarded), json::parse(R"({"b":[1,2.0,{"z":null,"a":"é"}],"a":true})"),
       "application/json", R"({"a":true,"b":[1,2.0,{"a":"é","z":null}]})"},
      {"null form, body", nullptr, json::array(), "application/json", "[]"},
      {"scalar body", json(json::value_t::discarded), "text", "application/json", R"("text")"},
      // A POST without content still says so (an empty body, no type).
      {"null body", json(json::value_t::discarded), nullptr, std::nullopt, ""},
      {"nothing", json(json::value_t::discarded), json(json::value_t::discarded), std::nullopt, ""},
  };
  for (const auto& c : cases) {
    ScriptedTransport transport;
    json input = base_input();
    // POST makes the rows without content visible: they send an engaged empty body, where a GET
    // would send none.
    input["method"] = "POST";
    // A discarded value leaves the key out, while nullptr puts a JSON null under it; the table
    // needs both.
    if (!c.form.is_discarded()) input["form"] = c.form;
    if (!c.body.is_discarded()) input["body"] = c.body;
    api_request(args_of(input), transport);
    ASSERT_EQ(transport.requests.size(), 1u) << c.name;
    const auto& r = transport.requests[0];
    std::optional<std::string> content_type;
    for (const auto& h : r.headers) {
      if (h.name == "Content-Type") content_type = h.value;
    }
    EXPECT_EQ(content_type, c.content_type) << c.name;
    // Compares optionals, so an empty string here does not match a missing body.
    EXPECT_EQ(r.body, c.sent) << c.name;
    // Content-Type is appended last; without it, and with no token or capabilities, the last fixed
    // header ends the list.
    EXPECT_EQ(r.headers.back().name, c.content_type ? "Content-Type" : "X-App-Platform") << c.name;
  }
}

// Successful bodies are rewritten, not passed through: keys are sorted at every level, 1e2 becomes
// 100.0, 2.0 stays a float, and the largest unsigned and smallest signed 64-bit integers survive
// exactly. A 302 counts as success because only 400 and above are errors. An empty "message" is
// still a string and is kept, while a number, an array or HTML gives the general text.
TEST(ApiRequest, MapsTheReply) {
  struct Case {
    int status;
    std::string body;
    bool ok;
    std::string json;
  } cases[] = {
      {200, R"({"success":false})", true, R"({"success":false})"},
      {200, R"({"success":true,"data":{"b":1,"a":[{"d":2,"c":1}]},"message":"ok"})", true,
       R"({"data":{"a":[{"c":1,"d":2}],"b":1},"message":"ok","success":true})"},
      {201, R"( [1, 2.0, 1e2, 18446744073709551615, -9223372036854775808, "中"] )", true,
       R"([1,2.0,100.0,18446744073709551615,-9223372036854775808,"中"])"},
      {302, "null", true, "null"},
      {401, R"({"message":"登录已过期","success":false})", false, R"({"message":"登录已过期","status":401})"},
      {400, R"({"message":""})", false, R"({"message":"","status":400})"},
      {400, R"({"message":5})", false, R"({"message":"请求失败","status":400})"},
      {400, R"(["message"])", false, R"({"message":"请求失败","status":400})"},
      {404, "", false, R"({"message":"请求失败","status":404})"},
      {500, "<html><body>Internal Server Error</body></html>", false, R"({"message":"请求失败","status":500})"},
  };
  for (const auto& c : cases) {
    ScriptedTransport transport(HttpResponse{c.status, c.body});
    CommandReply reply = api_request(args_of(base_input()), transport);
    EXPECT_EQ(reply.ok, c.ok) << c.status << " " << c.body;
    EXPECT_EQ(reply.json, c.json) << c.status << " " << c.body;
  }
}

TEST(ApiRequest, UnparsableReplyBelow400IsAParseFailureWithItsStatus) {
  // Well-formed JSON with 200 open arrays, past the limit of 128, so it must fail like the
  // malformed bodies.
  std::string deep(200, '[');
  deep += std::string(200, ']');
  struct Case {
    int status;
    std::string body;
  } cases[] = {{204, ""}, {200, "<html>"}, {200, "{\"a\":1"}, {200, "\"\xff\""}, {200, deep}};
  for (const auto& c : cases) {
    ScriptedTransport transport(HttpResponse{c.status, c.body});
    CommandReply reply = api_request(args_of(base_input()), transport);
    ASSERT_FALSE(reply.ok) << c.body;
    json error = json::parse(reply.json);
    EXPECT_THAT(error["message"].get<std::string>(), testing::StartsWith("响应解析失败: ")) << c.body;
    // Something must follow the prefix; the cause itself is not compared, since most of it is the
    // JSON library's wording.
    EXPECT_GT(error["message"].get<std::string>().size(), std::string("响应解析失败: ").size());
    EXPECT_EQ(error["status"], c.status);
    // Position 1 is right after the opening brace.
    EXPECT_EQ(reply.json.find("\"message\""), 1u) << "message comes first";
  }
}

// The depth limit sits at 128 open containers, whichever parse path the reply
// takes; brackets inside strings do not count.
TEST(ApiRequest, ReplyNestingLimitIsExactAndIgnoresBracketsInStrings) {
  // A scalar as `inner` adds no level, while {"a":[]} adds two, so with 127 outer arrays it
  // reaches 129 and fails.
  auto nested = [](int levels, std::string inner) {
    return std::string(levels, '[') + inner + std::string(levels, ']');
  };
  // 128 arrays around a number take the depth-checking parse; 127 arrays around a string full of
  // brackets stay below the limit and take the plain one. Miscounting the brackets in {"a":"]]]]"}
  // would show up in the fourth row.
  struct Case {
    std::string body;
    bool ok;
  } cases[] = {
      {nested(128, "1"), true},
      {nested(129, "1"), false},
      {nested(127, R"("[[[[{{{{\"[[")"), true},
      {nested(127, R"({"a":"]]]]"})"), true},
      {nested(127, R"({"a":[]})"), false},
  };
  for (const auto& c : cases) {
    ScriptedTransport transport(HttpResponse{200, c.body});
    CommandReply reply = api_request(args_of(base_input()), transport);
    // Prints only 30 characters around the innermost level, as the full bodies are over 250
    // characters long.
    EXPECT_EQ(reply.ok, c.ok) << c.body.substr(125, 30);
    if (c.ok) EXPECT_EQ(json::parse(reply.json), json::parse(c.body));
    else EXPECT_EQ(json::parse(reply.json)["message"], "响应解析失败: recursion limit exceeded");
  }
}

// The stage decides the prefix and nothing else; the cause follows it word for word.
TEST(ApiRequest, TransportFailuresCarryTheirPrefixAndStatusZero) {
  ScriptedTransport build(std::unexpected(TransportFailure{TransportFailure::Stage::build, "no handle"}));
  EXPECT_EQ(api_request(args_of(base_input()), build).json, R"({"message":"网络客户端初始化失败: no handle","status":0})");
  ScriptedTransport send(std::unexpected(TransportFailure{TransportFailure::Stage::send, "Connection refused"}));
  CommandReply reply = api_request(args_of(base_input()), send);
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.json, R"({"message":"网络请求失败: Connection refused","status":0})");
}

TEST(ApiRequest, HeaderValuesThatCouldSplitTheRequestAreNeverSent) {
  for (const char* field : {"token", "capabilities"}) {
    // The explicit length 3 keeps the NUL inside the string; built from the literal alone it would
    // end after "a". Dumping the arguments escapes these characters and parsing restores them, so
    // they reach the header check intact.
    for (std::string bad : {std::string("a\r\nX-Evil: 1"), std::string("a\nb"), std::string("a\0b", 3)}) {
      ScriptedTransport transport;
      json input = base_input();
      input[field] = bad;
      CommandReply reply = api_request(args_of(input), transport);
      // The request must be stopped before the transport is called, not merely reported as failed.
      EXPECT_TRUE(transport.requests.empty()) << field;
      ASSERT_FALSE(reply.ok);
      json error = json::parse(reply.json);
      EXPECT_THAT(error["message"].get<std::string>(), testing::StartsWith("网络请求失败: ")) << field;
      EXPECT_EQ(error["status"], 0);
    }
  }
}

// Each row breaks one rule: a missing key, a wrong type, a wrong array length or broken JSON. An
// array of eight is refused just like one of two, even though the extra value is null.
TEST(ApiRequest, ArgumentErrorsArePlainTextsAndSendNothing) {
  const std::string prefix = "invalid args `input` for command `api_request`: ";
  struct Case {
    // Raw text instead of args_of, because some rows lack the input key or are not valid JSON.
    std::string args;
    std::string message;  // after the prefix; empty: only the prefix is checked
  } cases[] = {
      {"{}", "command api_request missing required key input"},
      {R"({"input":{"path":"x"}})", "missing field `baseUrl`"},
      {R"({"input":{"baseUrl":"http://a/"}})", "missing field `path`"},
      {R"({"input":{"baseUrl":5,"path":"x"}})", "invalid type: number, expected a string for `baseUrl`"},
      {R"({"input":{"baseUrl":"http://a/","path":"x","method":1}})",
       "invalid type: number, expected a string or null for `method`"},
      {R"({"input":{"baseUrl":"http://a/","path":"x","form":{"a":1}}})",
       "invalid type: number, expected a string for `form.a`"},
      {R"({"input":{"baseUrl":"http://a/","path":"x","form":[]}})",
       "invalid type: array, expected an object of strings or null for `form`"},
      {R"({"input":["http://a/","x"]})", "invalid length 2, expected an array of 7 values"},
      {R"({"input":["http://a/","x",null,null,null,null,null,null]})", "invalid length 8, expected an array of 7 values"},
      {R"({"input":"http://a/"})", "invalid type: string, expected an ApiRequest object"},
      {R"({"input":)", ""},
  };
  for (const auto& c : cases) {
    ScriptedTransport transport;
    CommandReply reply = api_request(c.args, transport);
    EXPECT_FALSE(reply.ok) << c.args;
    EXPECT_TRUE(transport.requests.empty()) << c.args;
    // Argument errors arrive as a bare JSON string, whereas request and reply errors are objects
    // with message and status.
    ASSERT_TRUE(json::parse(reply.json).is_string()) << c.args;
    std::string text = json::parse(reply.json).get<std::string>();
    EXPECT_THAT(text, testing::StartsWith(prefix)) << c.args;
    // The truncated JSON row leaves the message empty, as the rest of its text comes from the JSON
    // library.
    if (!c.message.empty()) {
      EXPECT_EQ(text, prefix + c.message);
    }
  }
}

TEST(ApiRequest, AcceptsThePositionalFormAndIgnoresUnknownKeys) {
  ScriptedTransport positional;
  // The positions are baseUrl, path, method, token, body, form, capabilities. The null form gives
  // way to the body, so {"k":1} is sent.
  api_request(R"({"input":["http://a/","/p","PUT","t",{"k":1},null,"c"]})", positional);
  ASSERT_EQ(positional.requests.size(), 1u);
  EXPECT_EQ(positional.requests[0].url, "http://a/p");
  EXPECT_EQ(positional.requests[0].method, "PUT");
  EXPECT_EQ(positional.requests[0].body, R"({"k":1})");
  // Eight are the five fixed headers plus capabilities, Authorization and Content-Type.
  EXPECT_EQ(positional.requests[0].headers.size(), 8u);

  ScriptedTransport extra;
  // Has one unknown key inside the input and one beside it; both are ignored without an error.
  api_request(R"({"input":{"baseUrl":"http://a","path":"p","other":[1,{"x":2}]},"more":1})", extra);
  ASSERT_EQ(extra.requests.size(), 1u);
  EXPECT_EQ(extra.requests[0].url, "http://a/p");
}

TEST(ApiRequest, PassesTheTimeoutToTheTransport) {
  ScriptedTransport transport;
  // Differs from the default, so a dropped argument would be noticed.
  api_request(args_of(base_input()), transport, std::chrono::milliseconds(1234));
  EXPECT_EQ(transport.requests.at(0).timeout, std::chrono::milliseconds(1234));
  ScriptedTransport defaults;
  api_request(args_of(base_input()), defaults);
  // The durations compare by length of time, so 20 seconds equals the 20000 milliseconds of
  // kApiRequestTimeout.
  EXPECT_EQ(defaults.requests.at(0).timeout, std::chrono::seconds(20));
}

}  // namespace
}  // namespace kavro
