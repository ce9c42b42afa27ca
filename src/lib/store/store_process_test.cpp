// Whole processes against one store file: a saver killed with SIGKILL in
// the middle of its writes, and two processes racing on compare-and-set.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "lib/store/storage_commands.h"
#include "lib/store/storage_lock.h"
#include "lib/store/store_file.h"
#include "lib/store/test_support.h"

namespace kavro::store {
namespace {

// A state whose data names the revision it is meant to get, padded so that
// a write takes long enough to be interrupted.
std::string save_args(std::uint64_t expected, std::uint64_t count, size_t padding) {
  std::string pad(padding, 'p');
  return R"({"input":{"userId":"u1","expectedRevision":)" + std::to_string(expected) +
         R"(,"state":{"version":2,"outbox":[],"data":{"count":)" + std::to_string(count) + R"(,"pad":")" + pad + "\"}}}}";
}

std::uint64_t data_count(const LocalStoreFile& record) {
  if (!record.data.IsObject() || !record.data.HasMember("count")) return 0;
  return record.data["count"].GetUint64();
}

constexpr std::uint64_t kReady = ~std::uint64_t{0};

TEST(StoreCrash, SaverKilledMidWriteLeavesAnAcknowledgedRevision) {
  testing::TempDir tmp;
  const AppPaths paths{tmp.path() / "app", tmp.path() / "logs", std::nullopt};
  const auto file = paths.data_dir / store_file_name("u1");
  std::mt19937 rng(20261216);
  std::uint64_t acknowledged = 0;
  int rounds_with_a_write_in_flight = 0;
  constexpr int kKills = 200;
  for (int round = 0; round < kKills; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      // A process's first save also sets up the store's buffers, which can
      // take longer than the whole kill window on a busy machine: do it on
      // another file before saying ready, so the kills land among real writes.
      const AppPaths warm{tmp.path() / "warm", tmp.path() / "logs", std::nullopt};
      if (!storage_save_state(warm, save_args(0, 1, 64 * 1024)).ok) ::_exit(4);
      if (::write(fds[1], &kReady, sizeof kReady) != sizeof kReady) ::_exit(3);
      for (std::uint64_t rev = acknowledged;; ++rev) {
        // The previous round may have finished one write it never acknowledged.
        auto reply = storage_save_state(paths, save_args(rev, rev + 1, 64 * 1024));
        if (reply.json == "false") continue;
        if (!reply.ok) ::_exit(2);
        const std::uint64_t done = rev + 1;
        if (::write(fds[1], &done, sizeof done) != sizeof done) ::_exit(3);
      }
    }
    ::close(fds[1]);
    std::uint64_t ready = 0;
    ASSERT_EQ(::read(fds[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready)) << "round " << round;
    ASSERT_EQ(ready, kReady);
    ::usleep(std::uniform_int_distribution<useconds_t>(500, 15'000)(rng));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with " << status;
    std::uint64_t acked = acknowledged, value = 0;
    while (::read(fds[0], &value, sizeof value) == sizeof value) acked = value;
    ::close(fds[0]);

    auto record = read_store_file(posix_file_system(), file);
    ASSERT_TRUE(record) << "round " << round << ": " << record.error().message;
    EXPECT_TRUE(record->revision == acked || record->revision == acked + 1)
        << "round " << round << ": file holds " << record->revision << ", last acknowledged " << acked;
    // Data and revision come from the same write (no file yet: neither).
    EXPECT_EQ(data_count(*record), record->revision) << "round " << round;
    if (std::filesystem::exists(file.string() + ".tmp")) ++rounds_with_a_write_in_flight;
    acknowledged = record->revision;
  }
  EXPECT_GT(acknowledged, 0u);
  // Many kills must land inside a write for the test to mean anything.
  EXPECT_GT(rounds_with_a_write_in_flight, kKills / 5);
}

// One process's share of the race: `increments` successful compare-and-set
// increments of data.count, retrying on false. Answers 0 when all went well.
int increment_many(const std::filesystem::path& data_dir, int increments) {
  testing::FaultFileSystem fs;
  fs.skip_sync = true;  // the race is about locking; flushing only costs time
  StorageLock lock;
  RevisionCache cache;
  StoreEnv env{fs, lock, cache, data_dir};
  for (int done = 0; done < increments;) {
    auto loaded = run_storage_command(StorageCommand::LoadState, env, R"({"input":{"userId":"u1"}})");
    if (!loaded.ok) return 1;
    JsonDocument doc;
    doc.Parse(loaded.json.c_str());
    const auto revision = doc["revision"].GetUint64();
    const std::uint64_t count = doc["data"].IsObject() ? doc["data"]["count"].GetUint64() : 0;
    auto saved = run_storage_command(StorageCommand::SaveState, env, save_args(revision, count + 1, 16));
    if (!saved.ok) return 2;
    if (saved.json == "true") ++done;
  }
  return 0;
}

TEST(StoreRace, TwoProcessesIncrementExactly) {
  testing::TempDir tmp;
  const auto data_dir = tmp.path() / "app";
  constexpr int kPerProcess = 5'000;
  pid_t pids[2];
  for (pid_t& pid : pids) {
    pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(increment_many(data_dir, kPerProcess));
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  auto record = read_store_file(posix_file_system(), data_dir / store_file_name("u1"));
  ASSERT_TRUE(record) << record.error().message;
  EXPECT_EQ(data_count(*record), 2u * kPerProcess);
  EXPECT_EQ(record->revision, 2u * kPerProcess);
}

}  // namespace
}  // namespace kavro::store
