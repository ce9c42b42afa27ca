// A saver process killed with SIGKILL 1,000 times in the middle of its
// storage_save_state loop. After each kill the file must parse and hold the
// last acknowledged revision or the one after it. Prints the tallies.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "lib/store/storage_commands.h"
#include "lib/store/store_file.h"

namespace fs = std::filesystem;
using kavro::store::store_file_name;

namespace {

// The count is always one above the expected revision: a save that expects 4 stores count 5 and,
// once accepted, becomes revision 5. That lets the parent check the content against the revision.
// The padding only makes the write larger.
std::string save_args(std::uint64_t expected, size_t padding) {
  return R"({"input":{"userId":"u1","expectedRevision":)" + std::to_string(expected) +
         R"(,"state":{"version":2,"outbox":[],"data":{"count":)" + std::to_string(expected + 1) + R"(,"pad":")" +
         std::string(padding, 'p') + "\"}}}}";
}

// The child's whole life. It leaves only by the kill or through _exit, which skips exit handlers
// and the flushing of stdio buffers copied from the parent.
[[noreturn]] void saver(const kavro::AppPaths& paths, std::uint64_t from, int ack_fd, size_t padding) {
  for (std::uint64_t rev = from;; ++rev) {
    auto reply = kavro::storage_save_state(paths, save_args(rev, padding));
    if (reply.json == "false") continue;  // one write of the last round went through unacknowledged
    if (!reply.ok) ::_exit(2);
    const std::uint64_t done = rev + 1;
    // Sent only after the save has returned, so a number in the pipe stands for a finished save.
    // Eight bytes are far below the pipe's atomic limit, so the parent never sees half a number.
    if (::write(ack_fd, &done, sizeof done) != sizeof done) ::_exit(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
  const size_t padding = argc > 2 ? static_cast<size_t>(std::atol(argv[2])) : 256 * 1024;
  const char* base = std::getenv("KAVRO_BENCH_DIR");
  const fs::path root = fs::path(base ? base : fs::current_path().c_str()) / "kavro-store-crash-bench";
  // Old files would carry a revision above 0, whereas the first round starts from acknowledged =
  // 0.
  fs::remove_all(root);
  const kavro::AppPaths paths{root / "app", root / "logs", std::nullopt};
  const fs::path file = paths.data_dir / store_file_name("u1");

  // The fixed seed repeats the same sequence of delays in each run, though the point a kill hits
  // still depends on the machine.
  std::mt19937 rng(1);
  std::uint64_t acknowledged = 0, saves = 0;
  int in_flight = 0, unacknowledged_write = 0, failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kills; ++round) {
    int fds[2];
    if (::pipe(fds) != 0) return 1;
    const pid_t pid = ::fork();
    if (pid < 0) return 1;
    if (pid == 0) {
      ::close(fds[0]);
      saver(paths, acknowledged, fds[1], padding);
    }
    ::close(fds[1]);
    ::usleep(std::uniform_int_distribution<useconds_t>(500, 30'000)(rng));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Starts from the previous value, so a saver killed before its first acknowledgement changes
    // nothing. What was written stays readable after the kill, and the last number wins. The read
    // ends at end of file because the parent has closed its own write end.
    std::uint64_t acked = acknowledged, value = 0;
    while (::read(fds[0], &value, sizeof value) == sizeof value) acked = value;
    ::close(fds[0]);
    // A normal exit means the saver hit an error: status code 2 for a failed save, 3 for a failed
    // acknowledgement.
    if (!WIFSIGNALED(status)) {
      std::printf("round %d: the saver stopped by itself (status %d)\n", round, status);
      ++failures;
    }
    auto record = kavro::store::read_store_file(kavro::store::posix_file_system(), file);
    if (!record) {
      std::printf("round %d: %s\n", round, record.error().message.c_str());
      ++failures;
      continue;
    }
    const std::uint64_t rev = record->revision;
    // No file yet (killed before the first save) reads as revision 0 without data.
    const bool data_matches = rev == 0 || (record->data.IsObject() && record->data.HasMember("count") &&
                              record->data["count"].GetUint64() == rev);
    // With 7 acknowledged, revisions 7 and 8 pass. A 6 would be a lost save, and 9 cannot come
    // about in order, since 8 is acknowledged before the next save begins.
    if ((rev != acked && rev != acked + 1) || !data_matches) {
      std::printf("round %d: file revision %llu, acknowledged %llu\n", round, static_cast<unsigned long long>(rev),
                  static_cast<unsigned long long>(acked));
      ++failures;
    }
    if (rev == acked + 1) ++unacknowledged_write;
    if (fs::exists(file.string() + ".tmp")) ++in_flight;
    // The next round continues from the revision in the file, not from the acknowledged one, so an
    // unacknowledged write is counted once. Going from 10 to 14 adds 4 saves.
    saves += rev - acknowledged;
    acknowledged = rev;
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("kills: %d\nsaves completed: %llu\nkills with a temporary file on disk: %d\n"
              "kills after a write that was never acknowledged: %d\nviolations: %d\ntime: %.1f s\n",
              kills, static_cast<unsigned long long>(saves), in_flight, unacknowledged_write, failures, secs);
  fs::remove_all(root);
  return failures == 0 ? 0 : 1;
}
