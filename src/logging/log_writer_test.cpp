/*
 * Runs append_log_entries on real temporary folders and checks which files exist afterwards and
 * what they contain. Rotation depends on the size, type and modification time of current.jsonl and
 * on the time passed in, so the tests set these up and need no waiting. The remaining tests cover
 * a rotated name already in use, the limit on entries per call, the file mode, and a symbolic link
 * in place of the active file.
 */
#include "logging/log_writer.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "logging/log_files.h"
#include "logging/log_test_support.h"

namespace kavro::logging {
namespace {

using testing::kNoon;
using testing::names_in;
using testing::read_file;
using testing::set_modified_ms;
using testing::TempDir;
using testing::write_file;

// An exact multiple of kDayMs, 20803 days, so one millisecond less falls on day 20802.
constexpr std::uint64_t kMidnight = kNoon - 12 * 3'600'000;  // 2026-12-16 00:00:00 UTC

const LogEntry kEntry{1, "INFO", "t", "m"};
// The line log_line makes of kEntry; its length is also used in the size checks.
const std::string kLine = "{\"at\":1,\"level\":\"INFO\",\"message\":\"m\",\"tag\":\"t\"}\n";

TEST(AppendLogEntries, RotatesBySizeAndByUtcDay) {
  // In UTC+8 local days and UTC days differ: only the UTC day may count.
  setenv("TZ", "Asia/Shanghai", 1);
  tzset();
  struct Case {
    const char* name;
    std::uint64_t size;
    std::uint64_t modified;
    std::uint64_t now;
    bool rotated;
  };
  // Sizes lie one byte below and exactly at kRotateBytes, with both times on the same day, so size
  // alone decides. The later cases use 10 bytes, so only the day can trigger a rotation.
  const Case cases[] = {
      {"2,097,151 bytes written today is appended to", 2'097'151, kNoon - 1000, kNoon, false},
      {"2,097,152 bytes is rotated first", 2'097'152, kNoon - 1000, kNoon, true},
      {"23:59 UTC yesterday, first append after UTC midnight", 10, kMidnight - 60'000, kMidnight + 1000, true},
      {"last millisecond of yesterday, first of today", 10, kMidnight - 1, kMidnight, true},
      // 07:59 and 08:01 in Shanghai are the same local day but different UTC days.
      {"different UTC day, same Shanghai day", 10, kMidnight - 60'000, kMidnight + 60'000, true},
      // 23:59 and 00:01 in Shanghai differ locally but share the UTC day.
      {"same UTC day, different Shanghai days", 10, kMidnight + 15 * 3'600'000 + 59 * 60'000,
       kMidnight + 16 * 3'600'000 + 60'000, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto current = dir.path() / "current.jsonl";
    // The line feed is part of the size, hence size - 1 filler bytes.
    write_file(current, std::string(c.size - 1, 'x') + "\n");
    set_modified_ms(current, c.modified);
    ASSERT_TRUE(append_log_entries(dir.path(), std::span(&kEntry, 1), c.now)) << c.name;
    const std::string rotated_name = "runtime-" + std::to_string(c.now) + ".jsonl";
    if (c.rotated) {
      EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"current.jsonl", rotated_name})) << c.name;
      // The old content must move over whole, and the new entry goes only into the fresh
      // current.jsonl.
      EXPECT_EQ(std::filesystem::file_size(dir.path() / rotated_name), c.size) << c.name;
      EXPECT_EQ(read_file(current), kLine) << c.name;
    } else {
      EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"current.jsonl"}) << c.name;
      // Without rotation the entry is added after the existing bytes.
      EXPECT_EQ(std::filesystem::file_size(current), c.size + kLine.size()) << c.name;
    }
  }
}

TEST(AppendLogEntries, ARotationNeverReplacesAnEarlierRotatedFile) {
  TempDir dir;
  const auto earlier = dir.path() / ("runtime-" + std::to_string(kNoon) + ".jsonl");
  write_file(earlier, "earlier\n");
  // The size alone makes a rotation due, whatever modification time the file gets here.
  write_file(dir.path() / "current.jsonl", std::string(kRotateBytes, 'x'));
  // The rotation wants the name runtime-<kNoon>.jsonl, which is taken. That counts as success for
  // a regular file, so the entry is appended to the full file.
  ASSERT_TRUE(append_log_entries(dir.path(), std::span(&kEntry, 1), kNoon));
  EXPECT_EQ(read_file(earlier), "earlier\n");
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "current.jsonl"), kRotateBytes + kLine.size());
  // The next millisecond rotates as usual.
  ASSERT_TRUE(append_log_entries(dir.path(), std::span(&kEntry, 1), kNoon + 1));
  EXPECT_EQ(read_file(dir.path() / "current.jsonl"), kLine);
  // The earlier file, the one just rotated under kNoon + 1, and the new current.jsonl.
  EXPECT_EQ(names_in(dir.path()).size(), 3u);
}

TEST(AppendLogEntries, WritesAtMostTheFirstHundredEntriesToAPrivateFile) {
  TempDir dir;
  std::vector<LogEntry> entries;
  // Each entry carries its index as the time, so the text shows which ones were written.
  for (std::uint64_t i = 0; i < 150; ++i) entries.push_back({i, "INFO", "t", "m"});
  ASSERT_TRUE(append_log_entries(dir.path(), entries, kNoon));
  const std::string text = read_file(dir.path() / "current.jsonl");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 100);
  EXPECT_TRUE(text.starts_with("{\"at\":0,"));
  EXPECT_NE(text.find("{\"at\":99,"), std::string::npos);
  // Index 99 is the hundredth entry; index 100 and later are dropped while the call still
  // succeeds.
  EXPECT_EQ(text.find("{\"at\":100,"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat((dir.path() / "current.jsonl").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AppendLogEntries, APlantedLinkIsMovedAsideNotWrittenThrough) {
  TempDir dir;
  TempDir elsewhere;
  const auto target = elsewhere.path() / "victim.txt";
  write_file(target, "keep me\n");
  ASSERT_EQ(symlink(target.c_str(), (dir.path() / "current.jsonl").c_str()), 0);
  // The rename moves the link itself to the rotated name, after which the open creates a new
  // regular file.
  ASSERT_TRUE(append_log_entries(dir.path(), std::span(&kEntry, 1), kNoon));
  EXPECT_EQ(read_file(target), "keep me\n");
  EXPECT_EQ(read_file(dir.path() / "current.jsonl"), kLine);
  struct stat st {};
  // lstat is needed here because stat would follow a link and report the type of its target.
  ASSERT_EQ(lstat((dir.path() / "current.jsonl").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

}  // namespace
}  // namespace kavro::logging
