/*
 * Checks the argument reader in three ways: fixed texts with exact results or error wording, a
 * large random body compared byte for byte, and a comparison with a second reader built on the
 * JSON library's tree. The last one edits a valid text at each position and requires both readers
 * to agree on acceptance and, where they accept, on the values.
 */
#include "lib/relay/attachment_put_request.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <random>

namespace kavro::relay {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

TEST(AttachmentPutArgs, ReadsTheObjectAndThePositionalForm) {
  // The first case lists header B before a, which a reader going through a sorted JSON object
  // would reverse. Its body is built with an explicit length of 3, because the leading NUL would
  // otherwise end the string at once.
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
    // A failed read must end the test here: the lines below dereference the result.
    ASSERT_TRUE(got.has_value()) << c.args << " -> " << got.error();
    EXPECT_EQ(got->url, c.url);
    EXPECT_EQ(got->headers, c.headers);
    EXPECT_EQ(got->body, c.body);
  }
}

TEST(AttachmentPutArgs, RejectsWhatCannotBeRead) {
  // Reader errors share this start; the missing-key reason follows it like any other.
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
      {R"({"input":{"url":"https://a","headers":{},"body":[1,]}})", ""},
      {R"({"input":{"url":"https://a","headers":{},"body":[01]}})", ""},
      {R"({"input":{"url":"https://a","headers":{},"body":[1 2]}})", ""},
      {R"({"input":{"url":"https://a","headers":{},"body":[1e0]}})", ""},
      {R"({"input":{"url":"https://a\x","headers":{},"body":[]}})", ""},
      {R"({"input":{"url":"https://a","headers":{},"body":[]}} x)", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    auto got = read_attachment_put_args(c.args);
    ASSERT_FALSE(got.has_value()) << c.args;
    if (c.reason.empty()) {
      EXPECT_EQ(got.error().rfind(prefix, 0), 0u) << got.error();
      // The bare prefix would satisfy the check above, so this one demands that some cause follows
      // it.
      EXPECT_GT(got.error().size(), prefix.size());
    } else {
      EXPECT_EQ(got.error(), prefix + c.reason) << c.args;
    }
  }
}

TEST(AttachmentPutArgs, ReadsALargeBodyByteForByte) {
  // The seed is fixed, so a failure repeats with the same bytes.
  std::mt19937 rng(7);
  // 1,048,576 bytes, which become about 3.7 MB of digits and commas.
  std::string bytes(1 << 20, '\0');
  for (auto& b : bytes) b = static_cast<char>(rng() & 0xff);
  std::string args = R"({"input":{"url":"https://a","headers":{},"body":[)";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) args.push_back(',');
    // Without the cast, a byte such as 0xff would print as -1 where char is signed, and the reader
    // would refuse it.
    args += std::to_string(static_cast<unsigned char>(bytes[i]));
  }
  args += "]}}";
  auto got = read_attachment_put_args(args);
  ASSERT_TRUE(got.has_value()) << got.error();
  // Compared as a bool, so a mismatch does not print two strings of a megabyte each.
  EXPECT_TRUE(got->body == bytes);
}

// What the reader must do, written with the JSON library's tree: the
// reference for the cases below (small texts only).
std::optional<AttachmentPutRequest> reference_read(const std::string& text) {
  using nlohmann::json;
  // Tested first so that the parse below cannot throw on malformed text.
  if (!json::accept(text)) return std::nullopt;
  json args = json::parse(text);
  if (!args.is_object() || !args.contains("input")) return std::nullopt;
  const json& input = args["input"];
  // These stay null when a field is absent or the array does not have exactly three elements; the
  // combined check below then rejects the input. The tree holds one value per key while the reader
  // refuses repeated fields, so the two can be compared only on texts without such repeats.
  // One-character edits of the base do not create any.
  const json *url = nullptr, *headers = nullptr, *body = nullptr;
  if (input.is_object()) {
    if (input.contains("url")) url = &input["url"];
    if (input.contains("headers")) headers = &input["headers"];
    if (input.contains("body")) body = &input["body"];
  } else if (input.is_array() && input.size() == 3) {
    url = &input[0];
    headers = &input[1];
    body = &input[2];
  }
  if (!url || !headers || !body || !url->is_string() || !headers->is_object() || !body->is_array()) return std::nullopt;
  AttachmentPutRequest out;
  out.url = url->get<std::string>();
  for (const auto& [name, value] : headers->items()) {
    if (!value.is_string()) return std::nullopt;
    out.headers.emplace_back(name, value.get<std::string>());
  }
  for (const json& b : *body) {
    // False for -1, 1.5 and 1e0: the library stores a number as unsigned only if it is written
    // without sign, fraction or exponent.
    if (!b.is_number_unsigned() || b.get<unsigned>() > 255) return std::nullopt;
    out.body.push_back(static_cast<char>(b.get<unsigned>()));
  }
  return out;
}

// Every one-character edit of a small argument text: the reader accepts
// exactly what the reference accepts, with the same values.
TEST(AttachmentPutArgs, AgreesWithTheTreeReaderOnEveryOneCharacterEdit) {
  const std::string base =
      R"({"a":[1,{"b":"x]"}],"input":{"url":"https://h/\u00e9","headers":{"K":"v\"\\"},"body":[0,1,255,10]},"z":-1.5e3})";
  // If the base itself were refused, most edits would agree trivially by both being rejected.
  ASSERT_TRUE(reference_read(base).has_value());
  std::vector<std::string> texts;
  // Each position yields 16 texts: one with the character removed and 15 with it replaced by a
  // character that matters to JSON or to numbers. Some replacements leave the text as it was;
  // insertions are not tried.
  for (size_t i = 0; i < base.size(); ++i) {
    texts.push_back(base.substr(0, i) + base.substr(i + 1));
    for (char c : std::string(" \",]}[{:1x0-.e\\")) {
      std::string t = base;
      t[i] = c;
      texts.push_back(t);
    }
  }
  int accepted = 0;
  for (const auto& text : texts) {
    auto want = reference_read(text);
    auto got = read_attachment_put_args(text);
    // Acceptance must match before the values are looked at, since either result may be empty.
    ASSERT_EQ(got.has_value(), want.has_value()) << text << (got ? "" : " -> " + got.error());
    if (!want) continue;
    ++accepted;
    EXPECT_EQ(got->url, want->url) << text;
    EXPECT_EQ(got->body, want->body) << text;
    // The reader keeps the order of the text while the tree gives names in sorted order, so one
    // side is sorted before comparing.
    auto sorted = got->headers;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, want->headers) << text;
  }
  EXPECT_GT(accepted, 50);  // the edits that keep the text valid were compared too
}

}  // namespace
}  // namespace kavro::relay
