#include "attachment_put_request.h"

#include <gtest/gtest.h>

#include <random>

namespace kavro::relay {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

TEST(AttachmentPutArgs, ReadsTheObjectAndThePositionalForm) {
  struct Case {
    std::string args;
    std::string url;
    Headers headers;
    std::string body;
  } cases[] = {
      {R"({"input":{"url":"https://a/x","headers":{"B":"2","a":"1"},"body":[0,1,255]}})", "https://a/x",
       {{"B", "2"}, {"a", "1"}}, std::string("\x00\x01\xff", 3)},
      {R"({"input":["https://a/y",{},[]]})", "https://a/y", {}, ""},
      // Unknown keys anywhere, nested values inside them, any key order.
      {R"({"skip":[{"body":[999]}],"input":{"body":[7],"extra":{"url":[1,{"x":null}]},"headers":{"k":"\u4e2d\n"},)"
       R"("url":"https://a/\u00e9"},"tail":true})",
       "https://a/é", {{"k", "中\n"}}, "\x07"},
      {R"( { "input" : { "url" : "https://a" , "headers" : { } , "body" : [ 1 , 2 ] } } )", "https://a", {}, "\x01\x02"},
  };
  for (const auto& c : cases) {
    auto got = read_attachment_put_args(c.args);
    ASSERT_TRUE(got.has_value()) << c.args << " -> " << got.error();
    EXPECT_EQ(got->url, c.url);
    EXPECT_EQ(got->headers, c.headers);
    EXPECT_EQ(got->body, c.body);
  }
}

TEST(AttachmentPutArgs, RejectsWhatCannotBeRead) {
  const std::string prefix = "invalid args `input` for command `attachment_put`: ";
  struct Case {
    std::string args;
    std::string reason;  // empty: only the prefix is checked (the reader's own text)
  } cases[] = {
      {"{}", "command attachment_put missing required key input"},
      {"[]", "command attachment_put missing required key input"},
      {R"({"other":{"input":1}})", "command attachment_put missing required key input"},
      {R"({"input":null})", "invalid type: null, expected an AttachmentPutRequest object"},
      {R"({"input":{"url":"https://a","headers":{},"body":[256]}})",
       "invalid value: integer `256`, expected a byte (0 to 255) for `body[0]`"},
      {R"({"input":{"url":"https://a","headers":{},"body":[1,-1]}})",
       "invalid value: integer `-1`, expected a byte (0 to 255) for `body[1]`"},
      {R"({"input":{"url":"https://a","headers":{},"body":[1.5]}})",
       "invalid value: floating point `1.5`, expected a byte (0 to 255) for `body[0]`"},
      {R"({"input":{"url":"https://a","headers":{},"body":["1"]}})",
       "invalid type: string, expected a byte (0 to 255) for `body[0]`"},
      {R"({"input":{"url":"https://a","headers":{},"body":[[1]]}})",
       "invalid type: array, expected a byte (0 to 255) for `body[0]`"},
      {R"({"input":{"url":"https://a","headers":{},"body":"AQI="}})",
       "invalid type: string, expected an array of bytes for `body`"},
      {R"({"input":{"url":"https://a","headers":{"a":1},"body":[]}})",
       "invalid type: number, expected a string for `headers.a`"},
      {R"({"input":{"url":"https://a","headers":[],"body":[]}})",
       "invalid type: array, expected an object of strings for `headers`"},
      {R"({"input":{"url":1,"headers":{},"body":[]}})", "invalid type: number, expected a string for `url`"},
      {R"({"input":{"headers":{},"body":[]}})", "missing field `url`"},
      {R"({"input":{"url":"https://a","body":[]}})", "missing field `headers`"},
      {R"({"input":{"url":"https://a","headers":{}}})", "missing field `body`"},
      {R"({"input":{"url":"https://a","url":"https://b","headers":{},"body":[]}})", "duplicate field `url`"},
      {R"({"input":["https://a",{}]})", "invalid length 2, expected an array of 3 values"},
      {R"({"input":["https://a",{},[],1]})", "invalid length 4 or more, expected an array of 3 values"},
      {R"({"input":{"url":"https://a","headers":{},"body":[1,2})", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    auto got = read_attachment_put_args(c.args);
    ASSERT_FALSE(got.has_value()) << c.args;
    if (c.reason.empty()) {
      EXPECT_EQ(got.error().rfind(prefix, 0), 0u) << got.error();
      EXPECT_GT(got.error().size(), prefix.size());
    } else {
      EXPECT_EQ(got.error(), prefix + c.reason) << c.args;
    }
  }
}

TEST(AttachmentPutArgs, ReadsALargeBodyByteForByte) {
  std::mt19937 rng(7);
  std::string bytes(1 << 20, '\0');
  for (auto& b : bytes) b = static_cast<char>(rng() & 0xff);
  std::string args = R"({"input":{"url":"https://a","headers":{},"body":[)";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) args.push_back(',');
    args += std::to_string(static_cast<unsigned char>(bytes[i]));
  }
  args += "]}}";
  auto got = read_attachment_put_args(args);
  ASSERT_TRUE(got.has_value()) << got.error();
  EXPECT_TRUE(got->body == bytes);
}

}  // namespace
}  // namespace kavro::relay
