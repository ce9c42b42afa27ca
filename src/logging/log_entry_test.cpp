/*
 * Compares log_line output with complete expected lines, covering escaping, key order and the
 * length limits. The limits are tried on both sides with characters of one, three and four UTF-8
 * bytes, which separates counting code points from counting bytes.
 */
#include "logging/log_entry.h"

#include <gtest/gtest.h>

namespace kavro::logging {
namespace {

std::string repeat(const std::string& unit, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

TEST(LogLine, ExactLineForOneEntry) {
  const LogEntry entry{1797422400123, "INFO", "同步", "done \"x\" \\ 1\n\t\x01"};
  EXPECT_EQ(log_line(entry),
            "{\"at\":1797422400123,\"level\":\"INFO\",\"message\":\"done \\\"x\\\" \\\\ 1\\n\\t\\u0001\","
            "\"tag\":\"同步\"}\n");
}

TEST(LogLine, TextsAreCutByCodePoints) {
  // One code point, but four bytes in UTF-8 and two units in UTF-16. After 7999 letters it is
  // number 8000 and stays; a UTF-16 count would reach 8001.
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, outside the BMP
  struct Case {
    const char* name;
    LogEntry entry;
    // Expected texts follow the key order of the line, message before tag, whereas LogEntry takes
    // tag before message.
    std::string level, message, tag;
  };
  const Case cases[] = {
      {"level of 10 keeps 8", {1, "ABCDEFGHIJ", "t", "m"}, "ABCDEFGH", "m", "t"},
      {"9000 Chinese characters keep 8000",
       {1, "INFO", "t", repeat("汉", 9000)}, "INFO", repeat("汉", 8000), "t"},
      {"non-BMP character as the 8000th is kept whole",
       {1, "INFO", "t", repeat("a", 7999) + emoji + "b"}, "INFO", repeat("a", 7999) + emoji, "t"},
      {"non-BMP character as the 8001st is dropped whole",
       {1, "INFO", "t", repeat("a", 8000) + emoji}, "INFO", repeat("a", 8000), "t"},
      {"tag of 81 keeps 80 with a non-BMP character at the limit",
       {1, "INFO", repeat("标", 79) + emoji + "x", "m"}, "INFO", "m", repeat("标", 79) + emoji},
  };
  for (const auto& c : cases) {
    const std::string expected = "{\"at\":1,\"level\":\"" + c.level + "\",\"message\":\"" + c.message +
                                 "\",\"tag\":\"" + c.tag + "\"}\n";
    EXPECT_EQ(log_line(c.entry), expected) << c.name;
  }
  // 8,000 Chinese characters are 24,000 bytes of UTF-8.
  const std::string line = log_line({1, "I", "t", repeat("汉", 9000)});
  // The literal is the same line with an empty message, so the difference is the message alone.
  EXPECT_EQ(line.size(), std::string("{\"at\":1,\"level\":\"I\",\"message\":\"\",\"tag\":\"t\"}\n").size() + 24000);
}

}  // namespace
}  // namespace kavro::logging
