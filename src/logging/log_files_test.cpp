/*
 * Exercises the name filter, the listing order, the retention rule and the creation of the log
 * folder on real temporary folders. Modification times are set explicitly around kNoon, and kNoon
 * is also passed as the current time, so ages are exact to the millisecond and do not depend on
 * the clock. Removal failures are simulated by passing a replacement remover to clean_logs.
 */
#include "logging/log_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>

#include "logging/log_test_support.h"

namespace kavro::logging {
namespace {

using testing::kNoon;
using testing::names_in;
using testing::set_modified_ms;
using testing::TempDir;
using testing::write_file;

TEST(LogFiles, WhichNamesCountAsLogFiles) {
  struct Case {
    const char* name;
    bool counts;
  };
  // Between prefix and suffix anything goes, even nothing, as in "runtime-.jsonl". "runtime.jsonl"
  // fails for want of the hyphen, and the match is case-sensitive. The byte 0xFF never occurs in
  // valid UTF-8, so that name fails although its prefix and suffix fit.
  const Case cases[] = {
      {"current.jsonl", true},        {"runtime-1797422400000.jsonl", true},
      {"runtime-panic-17.jsonl", true}, {"runtime-anything at all.jsonl", true},
      {"runtime-.jsonl", true},       {"runtime-1.log", false},
      {"current.jsonl.bak", false},   {"Current.jsonl", false},
      {"runtime.jsonl", false},       {"xruntime-1.jsonl", false},
      {"runtime-\xFF.jsonl", false},  {"sync-data-a.json", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_log_file_name(c.name), c.counts) << c.name;

  // On disk: only regular files count; a folder or a link with a log name does not.
  TempDir dir;
  write_file(dir.path() / "runtime-1.jsonl", "a\n");
  write_file(dir.path() / "runtime-1.log", "b\n");
  write_file(dir.path() / "secret.txt", "secret\n");
  // A folder under the exact name of the active log: the name passes, the type does not.
  std::filesystem::create_directory(dir.path() / "current.jsonl");
  ASSERT_EQ(symlink((dir.path() / "secret.txt").c_str(), (dir.path() / "runtime-link.jsonl").c_str()), 0);
  auto files = log_files(dir.path());
  ASSERT_TRUE(files);
  ASSERT_EQ(files->size(), 1u);
  EXPECT_EQ((*files)[0].name, "runtime-1.jsonl");
}

TEST(LogFiles, OrderedByModificationTimeOldestFirst) {
  TempDir dir;
  // Listed newest first, and with names whose alphabetical order differs from the expected one, so
  // neither creation order nor name order can pass for the right result.
  const std::pair<const char*, std::uint64_t> files[] = {
      {"current.jsonl", kNoon}, {"runtime-b.jsonl", kNoon - 5000}, {"runtime-a.jsonl", kNoon - 9000}};
  for (const auto& [name, mtime] : files) {
    write_file(dir.path() / name, "x\n");
    set_modified_ms(dir.path() / name, mtime);
  }
  auto listed = log_files(dir.path());
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 3u);
  EXPECT_EQ((*listed)[0].name, "runtime-a.jsonl");
  EXPECT_EQ((*listed)[1].name, "runtime-b.jsonl");
  EXPECT_EQ((*listed)[2].name, "current.jsonl");
  EXPECT_EQ((*listed)[0].modified_ms, kNoon - 9000);
}

TEST(CleanLogs, RetentionKeepsTheNewestTenOfAtMostSevenDays) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> ages_ms;  // one file per age (negative: in the future), named runtime-<index>.jsonl
    // Indexes into ages_ms of the files that must be gone afterwards.
    std::set<std::size_t> removed;
  };
  const std::int64_t week = kMaxLogAgeMs;
  // Ages fall from left to right, so index 0 is the oldest file. Twelve files exceed the limit of
  // ten by two, hence {0, 1}. The two seven-day cases have only two files, so age alone decides
  // there.
  const Case cases[] = {
      {"twelve fresh files: the two oldest go",
       {12000, 11000, 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000}, {0, 1}},
      {"ten fresh files: all stay", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, {}},
      {"exactly seven days stays", {week, 0}, {}},
      {"seven days and one millisecond goes", {week + 1, 0}, {0}},
      {"a time in the future counts as age 0", {-60000}, {}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    for (std::size_t i = 0; i < c.ages_ms.size(); ++i) {
      const auto path = dir.path() / ("runtime-" + std::to_string(i) + ".jsonl");
      write_file(path, "x\n");
      // The subtraction is done in signed arithmetic so that a negative age moves the time
      // forward: -60000 gives kNoon + 60000.
      set_modified_ms(path, static_cast<std::uint64_t>(static_cast<std::int64_t>(kNoon) - c.ages_ms[i]));
    }
    ASSERT_TRUE(clean_logs(dir.path(), kNoon)) << c.name;
    for (std::size_t i = 0; i < c.ages_ms.size(); ++i) {
      const bool exists = std::filesystem::exists(dir.path() / ("runtime-" + std::to_string(i) + ".jsonl"));
      EXPECT_EQ(exists, !c.removed.contains(i)) << c.name << ", file " << i;
    }
  }
}

TEST(CleanLogs, AFileThatCannotBeRemovedDoesNotStopTheOthers) {
  TempDir dir;
  for (const char* name : {"runtime-old1.jsonl", "runtime-old2.jsonl", "current.jsonl"}) {
    write_file(dir.path() / name, "x\n");
    // Three files are below the limit of ten, so the two old ones are removed for their age of at
    // least eight weeks, not as surplus.
    set_modified_ms(dir.path() / name, kNoon - (std::string(name) == "current.jsonl" ? 0 : 8 * kMaxLogAgeMs));
  }
  // Being the oldest, this file is tried first, which proves that the walk goes on after a
  // failure.
  set_modified_ms(dir.path() / "runtime-old1.jsonl", kNoon - 9 * kMaxLogAgeMs);  // first in the walk
  // Fails for one file without touching it and really removes the others.
  auto stuck_first = [](const std::filesystem::path& p) {
    return p.filename() == "runtime-old1.jsonl" ? EACCES : remove_file(p);
  };
  auto cleaned = clean_logs(dir.path(), kNoon, stuck_first);
  ASSERT_FALSE(cleaned);
  EXPECT_EQ(cleaned.error().message, "Permission denied (os error 13)");
  // runtime-old2.jsonl is gone despite the earlier error, and the fresh file was never a
  // candidate.
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"current.jsonl", "runtime-old1.jsonl"}));
}

TEST(LogDirectory, CreatedPrivateWithItsParents) {
  TempDir home;
  AppPaths paths;
  paths.log_dir = home.path() / "state" / "app" / "logs";
  auto dir = log_directory(paths);
  ASSERT_TRUE(dir) << dir.error().message;
  // The parents are checked too, since each of them was missing and had to be created.
  for (const auto& p : {home.path() / "state", home.path() / "state" / "app", paths.log_dir}) {
    struct stat st {};
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
  write_file(home.path() / "file", "x");
  // A regular file stands where a parent folder is needed, so creation must fail.
  paths.log_dir = home.path() / "file" / "logs";
  EXPECT_FALSE(log_directory(paths));
}

}  // namespace
}  // namespace kavro::logging
