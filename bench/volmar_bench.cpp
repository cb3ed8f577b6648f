// Throughput of the packet-loss generator on a 10 MB stream: the whole run from file to file
// as the program does it (scan, channel, bit-shifted copy after each loss, loss trace), with
// the default bit error channel and with 10 % independent losses. Goal: 200 MB/s or more.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "lossgen/channel.h"
#include "lossgen/transfer.h"
#include "support/program_run.h"

namespace {

constexpr size_t kStreamBytes = 10 * 1000 * 1000;

// qorv's GOB-sync stream of the CIF sample, repeated up to 10 MB.
std::string TenMegabyteStream() {
  qorv_test::ScratchDir folder;
  const qorv_test::ProgramResult encoded = qorv_test::RunProgram(
      QORV_BIN_DIR "/qorv",
      {"-i", QORV_SOURCE_DIR "/samples/vtest.cif", "-x", "3", "-a", "0", "-b", "297", "-g", "1", "-B", "s.263"},
      folder.path());
  const std::string one = qorv_test::ReadWholeFile(folder / "s.263");
  if (encoded.status != 0 || one.empty()) return "";
  std::string stream;
  while (stream.size() < kStreamBytes) stream += one;
  stream.resize(kStreamBytes);
  return stream;
}

void RunBench(benchmark::State& state, volmar::LossModel model, double rate) {
  const std::string stream = TenMegabyteStream();
  std::FILE* input = std::tmpfile();
  std::FILE* output = std::tmpfile();
  std::FILE* trace = std::tmpfile();
  if (stream.empty() || input == nullptr || output == nullptr || trace == nullptr ||
      std::fwrite(stream.data(), 1, stream.size(), input) != stream.size()) {
    state.SkipWithError("no stream: build qorv and fetch the samples first");
    return;
  }
  volmar::ChannelSettings settings;
  settings.model = model;
  settings.rate = rate;
  double lost = 0, packets = 0;
  for (auto _ : state) {
    std::rewind(input);
    std::rewind(output);
    std::rewind(trace);
    volmar::Channel channel(settings, 1234);
    const volmar::TransferOutcome outcome =
        volmar::TransferPackets(input, output, trace, channel, volmar::PacketSettings{});
    std::fflush(output);
    std::fflush(trace);
    if (outcome.status != volmar::TransferStatus::DONE) {
      state.SkipWithError("transfer failed");
      break;
    }
    lost = static_cast<double>(outcome.counts.lost);
    packets = static_cast<double>(outcome.counts.packets);
  }
  std::fclose(input);
  std::fclose(output);
  std::fclose(trace);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kStreamBytes));
  state.counters["packets"] = packets;
  state.counters["lost"] = lost;
}

void BM_BitErrorChannel(benchmark::State& state) { RunBench(state, volmar::LossModel::BER, 1e-4); }
BENCHMARK(BM_BitErrorChannel)->Unit(benchmark::kMillisecond);

void BM_PacketLoss10(benchmark::State& state) { RunBench(state, volmar::LossModel::LOSS, 0.1); }
BENCHMARK(BM_PacketLoss10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
