#include <gtest/gtest.h>

#include "shelf_page.h"
#include "test_service.h"

namespace kavro::service::testing {
namespace {

TEST(ShelfPageTest, ServesThePageAndTheThreeBuildItImportsWithoutSignIn) {
  TestService svc;
  const Reply page = svc.get("/h5/fruit-shelf-3d.html");
  ASSERT_EQ(page.status, 200);
  EXPECT_EQ(page.headers.find("Content-Type")->second, "text/html; charset=utf-8");
  EXPECT_NE(page.raw.find("import * as THREE from './three.module.js'"), std::string::npos);
  // The token is read from the fragment only, and sent as a bearer header to the fruit download.
  EXPECT_NE(page.raw.find("location.hash"), std::string::npos);
  EXPECT_EQ(page.raw.find("location.search"), std::string::npos);

  const Reply module = svc.get("/h5/three.module.js");
  ASSERT_EQ(module.status, 200);
  EXPECT_EQ(module.headers.find("Content-Type")->second, "text/javascript; charset=utf-8");
  EXPECT_NE(module.raw.find("from './three.core.js'"), std::string::npos);
  const Reply core = svc.get("/h5/three.core.js");
  ASSERT_EQ(core.status, 200);
  EXPECT_NE(core.raw.find("REVISION"), std::string::npos);
}

TEST(ShelfPageTest, EmbedsEachFileWhole) {
  // A file cut short at compile time would load as a broken script: the tails must be there.
  for (const ShelfFile& file : shelf_files()) {
    SCOPED_TRACE(std::string(file.name));
    ASSERT_GT(file.body.size(), 1000u);
    const std::string_view tail = file.body.substr(file.body.size() - 200);
    if (file.name.ends_with(".html")) EXPECT_NE(tail.find("</html>"), std::string_view::npos);
    else EXPECT_TRUE(tail.substr(0, tail.find_last_not_of("\n") + 1).ends_with(" };"));  // the modules' export list closes them
  }
}

TEST(ShelfPageTest, OtherPathsUnderTheShelfFolderAreUnknown) {
  TestService svc;
  EXPECT_EQ(svc.get("/h5/other.html").status, 404);
}

}  // namespace
}  // namespace kavro::service::testing
