// Throughput of the plain bit writer over element-sized writes, into a sink that drops bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "encoder/common/bit_writer.h"
#include "encoder/syntax/bit_writer.h"

namespace {

struct Call {
  int count;
  std::uint32_t value;
};

// Only adds up sizes, so the timing holds the writer's work and no storage cost.
class NullSink : public qorv::encoder::ByteSink {
 public:
  void Write(const std::uint8_t*, std::size_t size) override { bytes += size; }
  std::size_t bytes = 0;
};

void BM_WriteBits(benchmark::State& state) {
  const int max_count = static_cast<int>(state.range(0));
  // The fixed seed gives the same calls in every run, which keeps timings comparable.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> counts(1, max_count);
  std::vector<Call> calls(4096);
  std::int64_t bits = 0;
  for (Call& c : calls) {
    c = {counts(random), static_cast<std::uint32_t>(random())};
    // Sums the bits of one pass over the calls; the byte rate below multiplies it by the
    // iterations.
    bits += c.count;
  }
  qorv::encoder::BitWriter writer;
  NullSink sink;
  writer.SetSink(&sink);
  for (auto _ : state) {
    for (const Call& c : calls) writer.Put(c.count, c.value, -1, -1);
  }
  writer.Flush();
  benchmark::DoNotOptimize(sink.bytes);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(calls.size()));
  state.SetBytesProcessed(state.iterations() * bits / 8);
}
// Each argument is the largest count: with 4, counts run from 1 to 4, about 2.5 bits a call.
BENCHMARK(BM_WriteBits)->Arg(4)->Arg(13)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
