/*
 * Compares the encoder's output with exact strings, from no pairs at all to reserved characters,
 * line breaks and multi-byte text.
 */
#include "lib/relay/form_encoding.h"

#include <gtest/gtest.h>

namespace kavro::relay {
namespace {

TEST(FormEncoding, FollowsTheUrlStandardTable) {
  struct Case {
    // A vector keeps order and repeated names, so two pairs with empty names can be given.
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string out;
  } cases[] = {
      {{}, ""},
      {{{"a", ""}}, "a="},
      {{{"", ""}, {"", ""}}, "=&="},
      {{{"q", "a b"}}, "q=a+b"},
      {{{"t", "~"}}, "t=%7E"},
      {{{"keep", "*-._AZaz09"}}, "keep=*-._AZaz09"},
      {{{"sym", "&=+/?#%!'()"}}, "sym=%26%3D%2B%2F%3F%23%25%21%27%28%29"},
      {{{"名", "中"}}, "%E5%90%8D=%E4%B8%AD"},
      {{{"nl", "a\r\nb"}}, "nl=a%0D%0Ab"},
      {{{"skin_type", "jar"}, {"skin_id", "s 1"}}, "skin_type=jar&skin_id=s+1"},
  };
  for (const auto& c : cases) EXPECT_EQ(form_urlencode(c.pairs), c.out);
}

}  // namespace
}  // namespace kavro::relay
