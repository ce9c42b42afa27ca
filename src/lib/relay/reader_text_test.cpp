/*
 * Checks that the tag is removed only where there is one, and that ill-formed bytes are replaced
 * while valid text stays as it is.
 */
#include "lib/relay/reader_text.h"

#include <gtest/gtest.h>

namespace kavro::relay {
namespace {

TEST(ReaderText, DropsTheLibraryTagAndKeepsTheRest) {
  EXPECT_EQ(reader_text("[json.exception.parse_error.101] parse error at line 1"), "parse error at line 1");
  EXPECT_EQ(reader_text("recursion limit exceeded"), "recursion limit exceeded");
}

TEST(ReaderText, ReplacesIllFormedUtf8) {
  // There is one replacement per bad byte, not per sequence: the three bytes of a surrogate give
  // three marks, the cut-off pair after "a" gives two.
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"中文 ok", "中文 ok"},
      {"\xff", "\xef\xbf\xbd"},
      {"a\xe4\xb8", "a\xef\xbf\xbd\xef\xbf\xbd"},             // cut short
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},               // overlong
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // surrogate
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // beyond U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(valid_utf8(c.in), c.out);
}

}  // namespace
}  // namespace kavro::relay
