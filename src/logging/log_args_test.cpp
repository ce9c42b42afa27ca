/*
 * Checks the argument reader through read_log_entries alone, so the text repair is seen by its
 * effect on stored messages. The cases cover both entry shapes, the exact wording of refusals, and
 * damaged characters that must not cost the batch. Table-driven cases print their name or input on
 * failure, which tells them apart within one test.
 */
#include "logging/log_args.h"

#include <gtest/gtest.h>

namespace kavro::logging {
namespace {

TEST(LogArgs, ReadsObjectAndPositionalEntries) {
  // The first entry has its keys out of order plus an unknown one, and the second is positional;
  // both must fill the same fields.
  auto entries = read_log_entries(
      R"({"entries":[{"tag":"t","message":"m","level":"INFO","at":5,"extra":1},[6,"WARN","t2","m2"]]})");
  ASSERT_TRUE(entries) << entries.error().message;
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].at, 5u);
  EXPECT_EQ((*entries)[0].level, "INFO");
  EXPECT_EQ((*entries)[0].tag, "t");
  EXPECT_EQ((*entries)[0].message, "m");
  EXPECT_EQ((*entries)[1].at, 6u);
  EXPECT_EQ((*entries)[1].level, "WARN");
  EXPECT_EQ((*entries)[1].tag, "t2");
  EXPECT_EQ((*entries)[1].message, "m2");
  // This is 2^64 - 1, the largest value that fits, so it must come through without passing through
  // floating point.
  auto largest = read_log_entries(R"({"entries":[[18446744073709551615,"I","t","m"]]})");
  ASSERT_TRUE(largest);
  EXPECT_EQ((*largest)[0].at, 18446744073709551615u);
}

TEST(LogArgs, UnreadableArgumentsAreRefusedWithTheArgumentText) {
  const std::string prefix = "invalid args `entries` for command `logs_append`: ";
  struct Case {
    const char* args;
    std::string reason;
  };
  // Entry numbers count from zero, so the second entry's fault is reported as entry 1. 2.0 is
  // refused although it is whole, and the value one above the 64-bit maximum is shown as the
  // parser kept it, in floating point.
  const Case cases[] = {
      {R"({})", "command logs_append missing required key entries"},
      {R"({"entries":{"at":1}})", "invalid type: map, expected a sequence"},
      {R"({"entries":"x"})", "invalid type: string \"x\", expected a sequence"},
      {R"({"entries":[{"at":1.5,"level":"I","tag":"t","message":"m"}]})",
       "entry 0: `at`: invalid type: floating point `1.5`, expected u64"},
      {R"({"entries":[[1,"I","t","m"],{"at":2.0,"level":"I","tag":"t","message":"m"}]})",
       "entry 1: `at`: invalid type: floating point `2.0`, expected u64"},
      {R"({"entries":[{"at":-1,"level":"I","tag":"t","message":"m"}]})",
       "entry 0: `at`: invalid value: integer `-1`, expected u64"},
      {R"({"entries":[{"at":18446744073709551616,"level":"I","tag":"t","message":"m"}]})",
       "entry 0: `at`: invalid type: floating point `1.8446744073709552e+19`, expected u64"},
      {R"({"entries":[{"at":1,"level":"I","message":"m"}]})", "entry 0: missing field `tag`"},
      {R"({"entries":[{"at":1,"level":3,"tag":"t","message":"m"}]})",
       "entry 0: `level`: invalid type: integer `3`, expected a string"},
      {R"({"entries":[[1,"I","t"]]})", "entry 0: invalid length 3, expected 4 values (at, level, tag, message)"},
      {R"({"entries":[[1,"I","t","m",5]]})", "entry 0: invalid length 5, expected 4 values (at, level, tag, message)"},
      {R"({"entries":[null]})", "entry 0: invalid type: null, expected struct LogEntry"},
  };
  for (const auto& c : cases) {
    auto entries = read_log_entries(c.args);
    ASSERT_FALSE(entries) << c.args;
    EXPECT_EQ(entries.error().message, prefix + c.reason) << c.args;
  }
  // The rest of this message is the JSON library's own wording, so only its beginning is compared.
  auto broken = read_log_entries(R"({"entries":[)");
  ASSERT_FALSE(broken);
  EXPECT_TRUE(broken.error().message.starts_with(prefix + "parse error")) << broken.error().message;
}

TEST(LogArgs, LoneSurrogatesBecomeReplacementCharacters) {
  struct Case {
    const char* name;
    std::string message_json;  // the JSON text of the message string
    std::string stored;
  };
  // EF BF BD is U+FFFD in UTF-8, and F0 9F 98 80 is U+1F600, the character that the pair d83d de00
  // encodes. The literal before "A" is split because A is a hex digit and would otherwise join the
  // \xBD escape.
  const Case cases[] = {
      {"high surrogate left by a cut", R"("ab\ud83d")", "ab\xEF\xBF\xBD"},
      {"upper-case escape", R"("\uD83Dx")", "\xEF\xBF\xBDx"},
      {"lone low surrogate", R"("\ude00y")", "\xEF\xBF\xBDy"},
      {"high followed by a non-surrogate escape", R"("\ud83d\u0041")", "\xEF\xBF\xBD" "A"},
      {"two highs", R"("\ud83d\ud83d\ude00")", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {"a valid pair is kept", R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {"an escaped backslash is not an escape", R"("\\ud83d")", "\\ud83d"},
      {"raw ill-formed UTF-8", "\"a\xFF\"", "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    // The intact second entry shows that a repair neither swallows the closing quote nor disturbs
    // what follows.
    const std::string args = R"({"entries":[{"at":1,"level":"I","tag":"t","message":)" + c.message_json +
                             R"(},{"at":2,"level":"I","tag":"t","message":"next"}]})";
    auto entries = read_log_entries(args);
    ASSERT_TRUE(entries) << c.name << ": " << entries.error().message;
    ASSERT_EQ(entries->size(), 2u) << c.name;
    EXPECT_EQ((*entries)[0].message, c.stored) << c.name;
    EXPECT_EQ((*entries)[1].message, "next") << c.name;
  }
}

}  // namespace
}  // namespace kavro::logging
