#include "logging/utf8_text.h"

#include <gtest/gtest.h>

namespace kavro::logging {
namespace {

TEST(Utf8Text, CutCountsCodePointsNeverBytes) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string expected;
  };
  const Case cases[] = {
      {"abcdefghij", 8, "abcdefgh"},
      {"short", 8, "short"},
      {"", 3, ""},
      {"卡沃卡沃", 3, "卡沃卡"},
      // A character outside the BMP is one code point (four bytes), never split.
      {"ab\xF0\x9F\x98\x80", 3, "ab\xF0\x9F\x98\x80"},
      {"ab\xF0\x9F\x98\x80" "c", 3, "ab\xF0\x9F\x98\x80"},
      {"ab\xF0\x9F\x98\x80", 2, "ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(cut_code_points(c.text, c.limit), c.expected) << c.text;
}

TEST(Utf8Text, LossyReplacesEachIllFormedPart) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain 卡沃", "plain 卡沃"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      // An encoded surrogate (CESU) is ill-formed: one U+FFFD per byte.
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      // A truncated sequence is one maximal subpart.
      {"x\xE5\x8D", "x\xEF\xBF\xBD"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_lossy(c.in), c.out);
    EXPECT_EQ(is_valid_utf8(c.in), c.in == c.out);
  }
}

}  // namespace
}  // namespace kavro::logging
