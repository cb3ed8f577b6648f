// Throughput of the bit error generator at BER 1e-4 on 10 MB: the whole copy from file to
// file as the program does it, the block path on a buffer, and the plain byte-at-a-time
// reference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "errgen/block_errors.h"
#include "errgen/error_mask.h"
#include "errgen/transfer.h"
#include "errgen/uniform_random.h"

namespace {

constexpr size_t kStreamBytes = 10 * 1000 * 1000;
// A pass covers 80 million bits, so at this rate about 8000 are expected to be inverted, on
// average one per 1250 bytes.
constexpr double kBer = 1e-4;
constexpr int32_t kSeed = 1234;

// The low byte of i * 131 plus a block term. Since 131 is odd, each aligned run of 256 bytes holds
// every value once, and i >> 9 shifts the pattern by one every 512 bytes. Byte 2 is 262 mod 256 =
// 6.
std::vector<uint8_t> SampleStream() {
  std::vector<uint8_t> data(kStreamBytes);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
  return data;
}

void BM_FileCopy(benchmark::State& bench) {
  const std::vector<uint8_t> data = SampleStream();
  std::FILE* input = std::tmpfile();
  std::FILE* output = std::tmpfile();
  if (input == nullptr || output == nullptr ||
      std::fwrite(data.data(), 1, data.size(), input) != data.size()) {
    bench.SkipWithError("cannot create the temporary files");
    return;
  }
  for (auto _ : bench) {
    // Input stands at its end after the setup write and after each pass; without the rewind the
    // copy would find no bytes and fail the check below. Rewinding output makes each pass
    // overwrite the same bytes instead of growing the file.
    std::rewind(input);
    std::rewind(output);
    zekra::RandomState state = zekra::MakeRandomState(kSeed);
    const zekra::TransferOutcome outcome = zekra::CopyWithErrors(input, output, state, kBer);
    // Inside the timed loop, so bytes still held in the stdio buffer count as part of the copy.
    std::fflush(output);
    if (outcome.status != zekra::TransferStatus::DONE || outcome.bytes != kStreamBytes) {
      bench.SkipWithError("copy failed");
      break;
    }
  }
  std::fclose(input);
  std::fclose(output);
  bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations()) * kStreamBytes);
}
BENCHMARK(BM_FileCopy)->Unit(benchmark::kMillisecond);

void BM_BlockPath(benchmark::State& bench) {
  // Filled once and not restored between passes, which keeps a 10 MB refill out of the timing.
  std::vector<uint8_t> data = SampleStream();
  for (auto _ : bench) {
    zekra::RandomState state = zekra::MakeRandomState(kSeed);
    zekra::InvertRandomBits(state, kBer, data.data(), data.size());
    benchmark::DoNotOptimize(data.data());
  }
  bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations()) * kStreamBytes);
}
BENCHMARK(BM_BlockPath)->Unit(benchmark::kMillisecond);

void BM_PlainPath(benchmark::State& bench) {
  std::vector<uint8_t> data = SampleStream();
  for (auto _ : bench) {
    zekra::RandomState state = zekra::MakeRandomState(kSeed);
    for (uint8_t& byte : data) byte ^= zekra::ErrorMask(state, kBer);
    benchmark::DoNotOptimize(data.data());
  }
  bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations()) * kStreamBytes);
}
BENCHMARK(BM_PlainPath)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
