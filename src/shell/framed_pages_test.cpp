/*
 * Runs is_framed_page with one listed page against matching and near-miss URIs, then with an empty
 * list.
 */
#include "shell/framed_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavro::shell {
namespace {

TEST(FramedPages, OnlyTheNamedPageWithAnyFragment) {
  const std::vector<std::string> pages{"http://127.0.0.1:8787/h5/fruit-shelf-3d.html"};
  struct Case {
    const char* uri;
    bool framed;
  };
  // Just a '#' ends the compared part, so a query, an added suffix or a missing last letter makes
  // a different page. "#" alone leaves an empty page, which is refused.
  for (const Case& c : {
           Case{"http://127.0.0.1:8787/h5/fruit-shelf-3d.html", true},
           Case{"http://127.0.0.1:8787/h5/fruit-shelf-3d.html#token=a%2Fb", true},
           Case{"http://127.0.0.1:8787/h5/fruit-shelf-3d.html?token=x", false},
           Case{"http://127.0.0.1:8787/h5/fruit-shelf-3d.html.evil", false},
           Case{"http://127.0.0.1:8787/h5/other.html", false},
           Case{"http://127.0.0.1:8788/h5/fruit-shelf-3d.html", false},
           Case{"https://127.0.0.1:8787/h5/fruit-shelf-3d.html", false},
           Case{"http://127.0.0.1:8787/h5/fruit-shelf-3d.htm", false},
           Case{"", false},
           Case{"#", false},
       }) {
    EXPECT_EQ(is_framed_page(pages, c.uri), c.framed) << c.uri;
  }
  // With no pages listed, even the right URI is refused.
  EXPECT_FALSE(is_framed_page({}, "http://127.0.0.1:8787/h5/fruit-shelf-3d.html"));
}

}  // namespace
}  // namespace kavro::shell
