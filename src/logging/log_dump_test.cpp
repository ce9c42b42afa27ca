/*
 * Compares the bytes build_dump returns for small temporary folders with the full expected text.
 * The covered cases are a rotated and a current file, an empty folder, and a folder holding only
 * symbolic links.
 */
#include "logging/log_dump.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "logging/log_test_support.h"

namespace kavro::logging {
namespace {

using testing::kNoon;
using testing::set_modified_ms;
using testing::TempDir;
using testing::write_file;

TEST(LogDump, ExactBytesOfASmallFixture) {
  TempDir dir;
  write_file(dir.path() / "runtime-1797422000000.jsonl", "{\"a\":1}\n");
  // 1797422400000 - 400000 is 1797422000000, the number in the name. The earlier modification time
  // is what puts this file ahead of current.jsonl.
  set_modified_ms(dir.path() / "runtime-1797422000000.jsonl", kNoon - 400'000);
  write_file(dir.path() / "current.jsonl", "{\"b\":2}\n{\"c\":3}");  // no final line feed
  set_modified_ms(dir.path() / "current.jsonl", kNoon);
  auto dump = build_dump(dir.path());
  ASSERT_TRUE(dump) << dump.error().message;
  EXPECT_EQ(*dump,
            "卡沃zu 1.20.2 | linux | x86_64\n"
            "\n--- runtime-1797422000000.jsonl ---\n"
            "{\"a\":1}\n"
            "\n--- current.jsonl ---\n"
            "{\"b\":2}\n{\"c\":3}");
}

TEST(LogDump, NoLogFilesGiveTheHeaderOnly) {
  TempDir dir;
  auto dump = build_dump(dir.path());
  ASSERT_TRUE(dump);
  EXPECT_EQ(*dump, "卡沃zu 1.20.2 | linux | x86_64\n");
}

TEST(LogDump, APlantedLinkDoesNotLeakItsTarget) {
  TempDir dir;
  TempDir elsewhere;
  write_file(elsewhere.path() / "secret", "password=hunter2\n");
  // Both link names pass is_log_file_name, so the file type alone has to keep them out of the
  // dump.
  ASSERT_EQ(symlink((elsewhere.path() / "secret").c_str(), (dir.path() / "runtime-x.jsonl").c_str()), 0);
  ASSERT_EQ(symlink((elsewhere.path() / "secret").c_str(), (dir.path() / "current.jsonl").c_str()), 0);
  auto dump = build_dump(dir.path());
  ASSERT_TRUE(dump);
  EXPECT_EQ(*dump, dump_header());
}

}  // namespace
}  // namespace kavro::logging
