// Decoding speed of qorvdec next to ffmpeg's H.263 decoder on the same baseline stream (the
// encoder's defaults over the whole QCIF and CIF samples). The counter "vs_ffmpeg" is
// qorvdec's time divided by ffmpeg's (one thread, to a null output, its start-up time taken off).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "decoder/decoder_context.h"
#include "decoder/stream_decoder.h"
#include "support/program_run.h"

namespace {

struct BaselineStream {
  std::vector<std::uint8_t> bytes;
  double ffmpeg_seconds = 0;  // 0: ffmpeg missing
};

double TimeCommand(const std::string& command) {
  const int runs = 5;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i)
    if (std::system(command.c_str()) != 0) return 0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

BaselineStream MakeStream(const std::string& sample, const std::string& format) {
  qorv_test::ScratchDir folder;
  BaselineStream s;
  const qorv_test::ProgramResult encoded = qorv_test::RunProgram(
      QORV_BIN_DIR "/qorv", {"-i", QORV_SOURCE_DIR "/samples/" + sample, "-x", format, "-a", "0", "-b", "297", "-B", "s.263"},
      folder.path());
  if (encoded.status != 0) return s;
  const std::string bytes = qorv_test::ReadWholeFile(folder / "s.263");
  s.bytes.assign(bytes.begin(), bytes.end());
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) return s;
  // ffmpeg decodes the stream many times over in one run, so that its decoding time stands well
  // above its start-up, which a run of one picture measures and which is taken off.
  const int copies = 20;
  {
    std::ofstream repeated(folder / "repeated.263", std::ios::binary);
    for (int i = 0; i < copies; ++i) repeated.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const std::string ffmpeg = "ffmpeg -v error -threads 1 -f h263 -i ";
  const double all = TimeCommand(ffmpeg + (folder / "repeated.263").string() + " -f null -");
  const double startup = TimeCommand(ffmpeg + (folder / "s.263").string() + " -f null - -frames:v 1");
  if (all > startup) s.ffmpeg_seconds = (all - startup) / copies;
  return s;
}

void Decode(benchmark::State& state, const std::string& sample, const std::string& format) {
  const BaselineStream stream = MakeStream(sample, format);
  if (stream.bytes.empty()) {
    state.SkipWithError("no stream: build qorv first");
    return;
  }
  int pictures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    qorvdec::DecoderContext context;
    pictures = qorvdec::DecodeStream(context, stream.bytes, [](const qorvdec::DecodedPicture& p) {
      benchmark::DoNotOptimize(p.image->lum.data());
    });
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(state.iterations());
  state.counters["pictures/s"] = benchmark::Counter(static_cast<double>(pictures) * state.iterations(), benchmark::Counter::kIsRate);
  if (stream.ffmpeg_seconds > 0) {
    state.counters["ffmpeg_s"] = stream.ffmpeg_seconds;
    state.counters["vs_ffmpeg"] = seconds / stream.ffmpeg_seconds;
  }
}

BENCHMARK_CAPTURE(Decode, qcif_100_pictures, std::string("vtest.qcif"), std::string("2"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, cif_100_pictures, std::string("vtest.cif"), std::string("3"))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
