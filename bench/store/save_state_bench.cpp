// storage_save_state of a record of each size against a plain write + fsync +
// rename (+ folder fsync) of the same bytes, interleaved in one run.
//   store_save_bench [MB,MB,...] [benchmark flags]   (default 10)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/store/sample_state.h"
#include "lib/store/storage_commands.h"

namespace {

namespace fs = std::filesystem;

// Both benchmarks of one size share this: the storage save sends state, the plain write repeats
// file_bytes. The folder is emptied before use and removed with the object.
struct Fixture {
  fs::path root;
  kavro::AppPaths paths;
  std::string state;
  // Sent as expectedRevision and raised by one after each save, so the first save sends 0 and the
  // first timed one 1. It carries on across repetitions, because the fixture is kept.
  std::uint64_t revision = 0;
  std::string file_bytes;

  explicit Fixture(double mb) {
    const char* base = std::getenv("KAVRO_BENCH_DIR");
    root = fs::path(base ? base : fs::current_path().c_str()) / ("kavro-store-bench-" + std::to_string(::getpid()) + "-" + std::to_string(mb));
    fs::remove_all(root);
    paths.data_dir = root / "app";
    state = kavro::bench::sample_state(static_cast<size_t>(mb * 1e6));
    save();  // the first save creates the file; later ones replace it
    // Read back only after save(), which creates the file; the plain write then puts down the
    // bytes that the save produced.
    std::ifstream in(paths.data_dir / "sync-data-bench.json", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    file_bytes = s.str();
  }
  ~Fixture() { fs::remove_all(root); }

  std::string args() const {
    // state is spliced in as raw JSON, not as a quoted string, so it has to be a complete JSON
    // value.
    return R"({"input":{"userId":"bench","expectedRevision":)" + std::to_string(revision) + R"(,"state":)" + state + "}}";
  }
  void save() {
    auto reply = kavro::storage_save_state(paths, args());
    if (!reply.ok || reply.json != "true") {
      std::fprintf(stderr, "save failed: %s\n", reply.json.c_str());
      std::exit(1);
    }
    ++revision;
  }
};

// A size's record and files are made when its first case runs, and kept.
Fixture& fixture(double mb) {
  static std::map<double, std::unique_ptr<Fixture>> made;
  // operator[] leaves a null pointer for a new size, which the next line fills. The static map
  // keeps each fixture until the program exits, when the destructors remove the folders.
  auto& f = made[mb];
  if (!f) f = std::make_unique<Fixture>(mb);
  return *f;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// CPU time of the whole process (every thread) in ms.
double process_cpu_ms() {
  timespec ts{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  // 2 s and 500,000,000 ns give 2000 + 500 = 2500 ms.
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The "cpu_ms" counter: process CPU time inside the timed part, per iteration.
void report_cpu(benchmark::State& st, double cpu_ms) {
  // The sum is passed in and the library divides it: 200 ms over 5 iterations is reported as 40.
  st.counters["cpu_ms"] = benchmark::Counter(cpu_ms, benchmark::Counter::kAvgIterations);
}

void BM_StorageSaveState(benchmark::State& st, double mb) {
  auto& f = fixture(mb);
  double cpu_ms = 0;
  for (auto _ : st) {
    const std::string args = f.args();  // building the IPC text is the caller's work
    const double cpu_start = process_cpu_ms();
    const auto start = std::chrono::steady_clock::now();
    auto reply = kavro::storage_save_state(f.paths, args);
    st.SetIterationTime(seconds_since(start));
    cpu_ms += process_cpu_ms() - cpu_start;
    if (reply.json != "true") st.SkipWithError(reply.json.c_str());
    ++f.revision;
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * f.state.size()));
  report_cpu(st, cpu_ms);
  st.counters["file_MB"] = static_cast<double>(f.file_bytes.size()) / 1e6;
}

void BM_PlainWriteFsyncRename(benchmark::State& st, double mb) {
  auto& f = fixture(mb);
  const fs::path target = f.paths.data_dir / "plain.json", tmp = f.paths.data_dir / "plain.json.tmp";
  double cpu_ms = 0;
  for (auto _ : st) {
    const double cpu_start = process_cpu_ms();
    const auto start = std::chrono::steady_clock::now();
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    size_t done = 0;
    // write may take fewer bytes than asked, so each round goes on from done.
    while (done < f.file_bytes.size()) {
      ssize_t n = ::write(fd, f.file_bytes.data() + done, f.file_bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(tmp.c_str(), target.c_str());
    // Syncing the file does not cover its directory entry, so the folder is synced too, inside the
    // timed part, to get the new name to disk.
    int dir = ::open(f.paths.data_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
    st.SetIterationTime(seconds_since(start));
    cpu_ms += process_cpu_ms() - cpu_start;
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * f.file_bytes.size()));
  report_cpu(st, cpu_ms);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<double> sizes;
  if (argc > 1 && argv[1][0] != '-') {
    for (std::string_view list = argv[1]; !list.empty();) {
      // For "1,10" the comma is at 1, giving 1 and then 10; without a further comma both clamps
      // stop at the end of the text and the loop ends.
      const size_t comma = std::min(list.find(','), list.size());
      sizes.push_back(std::atof(std::string(list.substr(0, comma)).c_str()));
      list.remove_prefix(std::min(comma + 1, list.size()));
    }
    --argc;
    ++argv;
  }
  if (sizes.empty()) sizes.push_back(10);
  for (double mb : sizes) {
    const std::string suffix = "/" + std::to_string(static_cast<int>(mb)) + "MB";
    // Manual time makes the library use the values from SetIterationTime. Five iterations over 20
    // repetitions make 100 timed writes a case by default.
    benchmark::RegisterBenchmark(("BM_StorageSaveState" + suffix).c_str(), BM_StorageSaveState, mb)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark(("BM_PlainWriteFsyncRename" + suffix).c_str(), BM_PlainWriteFsyncRename, mb)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
  }
  // Interleaved repetitions so both sides see the same disk and load.
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=20", interleave = "--benchmark_enable_random_interleaving=true";
  std::string only_aggregates = "--benchmark_report_aggregates_only=true";
  // Placed ahead of the caller's flags, so that a flag repeated on the command line is parsed
  // later and wins. The strings must outlive args, which holds bare pointers into them.
  args.insert(args.begin() + 1, {reps.data(), interleave.data(), only_aggregates.data()});
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
