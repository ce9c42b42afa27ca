// Reading the byte array of attachment_put: the args of a picture of the
// given size (random bytes, so most take three digits), read into bytes.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "attachment_put_request.h"

namespace {

std::string upload_args(size_t bytes) {
  std::mt19937 rng(3);
  std::string args = R"({"input":{"url":"https://cos.test/a.jpg","headers":{"Authorization":"sig"},"body":[)";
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
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * args.size()));
  state.counters["json_MB"] = static_cast<double>(args.size()) / 1e6;
}
BENCHMARK(BM_ReadAttachmentArgs)->Arg(1 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
