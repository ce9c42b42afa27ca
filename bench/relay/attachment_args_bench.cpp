// Reading the byte array of attachment_put: the args of a picture of each
// given size (random bytes, so most take three digits), read into bytes.
//   kavro_relay_bench [MiB,MiB,...] [benchmark flags]   (default 1,20)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "lib/relay/attachment_put_request.h"

namespace {

// Measures how fast read_attachment_put_args turns JSON text into bytes. upload_args builds the
// text outside the timed loop from a fixed seed, so each run reads the same input. main turns the
// size list into benchmark arguments in bytes.
std::string upload_args(size_t bytes) {
  std::mt19937 rng(3);
  std::string args = R"({"input":{"url":"https://cos.test/a.jpg","headers":{"Authorization":"sig"},"body":[)";
  // A byte takes at most three digits and a comma, hence 4 per byte; 128 covers the fixed text
  // around them.
  args.reserve(bytes * 4 + 128);
  for (size_t i = 0; i < bytes; ++i) {
    if (i) args.push_back(',');
    args += std::to_string(rng() & 0xff);
  }
  args += "]}}";
  return args;
}

void BM_ReadAttachmentArgs(benchmark::State& state) {
  const std::string args = upload_args(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    auto request = kavro::relay::read_attachment_put_args(args);
    if (!request || request->body.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(request);
  }
  // Counts the JSON text read, not the picture's bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * args.size()));
  state.counters["json_MB"] = static_cast<double>(args.size()) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
  std::string_view sizes = "1,20";
  if (argc > 1 && argv[1][0] != '-') {
    sizes = argv[1];
    --argc;
    ++argv;
  }
  auto* bench = benchmark::RegisterBenchmark("BM_ReadAttachmentArgs", BM_ReadAttachmentArgs);
  while (!sizes.empty()) {
    // For 1,20 the comma is at 1, giving 1048576; then find returns npos, min makes it 2, and the
    // list is used up.
    const size_t comma = std::min(sizes.find(','), sizes.size());
    bench->Arg(static_cast<int64_t>(std::atof(std::string(sizes.substr(0, comma)).c_str()) * (1 << 20)));
    sizes.remove_prefix(std::min(comma + 1, sizes.size()));
  }
  bench->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
