// Decoding speed of qorvdec next to ffmpeg's H.263 decoder on the same baseline stream (the
// encoder's defaults over the QCIF, CIF and 4CIF samples), and of qorvdec on a stream with
// reversible codes in partitioned packets (-9 5 -C) next to its own time on the baseline one.
//
// Times are processor time of one thread: qorvdec decodes in-process (thread CPU clock);
// ffmpeg runs as a process whose user and system time is read from the children's usage,
// with the usage of a one-picture run (its start-up) taken off. Neither writes the decoded
// pictures: qorvdec hands them to a callback that only touches them, ffmpeg to its null
// output. Each figure is the fastest of its repetitions: on a shared machine the one least
// disturbed by other work.
//
// Counters: "vs_ffmpeg" is qorvdec's time divided by ffmpeg's (goal <= 1.0); "vs_baseline" is
// the -9 5 -C stream's time divided by the baseline stream's (goal <= 1.2).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "decoder/picture/decoder_context.h"
#include "decoder/picture/stream_decoder.h"
#include "support/program_run.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

double Fastest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double ChildrenSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The least processor time of a command over runs; 0 when it fails.
double CommandSeconds(const std::string& command, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double before = ChildrenSeconds();
    if (std::system(command.c_str()) != 0) return 0;
    times.push_back(ChildrenSeconds() - before);
  }
  return Fastest(times);
}

// The encoder's stream of a sample (298 source pictures, every third coded), empty when the
// sample or qorv is missing.
Bytes EncodeSample(const qorv_test::ScratchDir& folder, const std::string& sample, const std::string& format,
                   const std::vector<std::string>& options) {
  const std::string input = QORV_SOURCE_DIR "/samples/" + sample;
  if (!std::filesystem::exists(input)) return {};
  std::vector<std::string> args = {"-i", input, "-x", format, "-a", "0", "-b", "297", "-B", "s.263"};
  args.insert(args.end(), options.begin(), options.end());
  if (qorv_test::RunProgram(QORV_BIN_DIR "/qorv", args, folder.path()).status != 0) return {};
  const std::string bytes = qorv_test::ReadWholeFile(folder / "s.263");
  return Bytes(bytes.begin(), bytes.end());
}

// ffmpeg's processor time for one pass over the stream, 0 without ffmpeg. It decodes the
// stream many times over in one run, so that its decoding stands well above its start-up.
double FfmpegSeconds(const qorv_test::ScratchDir& folder, const Bytes& stream) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) return 0;
  const int copies = 20;
  const int runs = 5;
  {
    std::ofstream once(folder / "once.263", std::ios::binary);
    once.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
    std::ofstream repeated(folder / "repeated.263", std::ios::binary);
    for (int i = 0; i < copies; ++i)
      repeated.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
  }
  const std::string ffmpeg = "ffmpeg -v error -threads 1 -f h263 -i ";
  const double all = CommandSeconds(ffmpeg + (folder / "repeated.263").string() + " -f null -", runs);
  const double startup = CommandSeconds(ffmpeg + (folder / "once.263").string() + " -f null - -frames:v 1", runs);
  return all > startup ? (all - startup) / copies : 0;
}

// One in-process decode of the whole stream: its processor time and picture count.
double DecodeSeconds(const Bytes& stream, int* pictures) {
  const double start = ThreadSeconds();
  qorv::decoder::DecoderContext context;
  *pictures = qorv::decoder::DecodeStream(context, stream, [](const qorv::decoder::DecodedPicture& p) {
    benchmark::DoNotOptimize(p.image->lum.data());
  });
  return ThreadSeconds() - start;
}

void AgainstFfmpeg(benchmark::State& state, const std::string& sample, const std::string& format) {
  qorv_test::ScratchDir folder;
  const Bytes stream = EncodeSample(folder, sample, format, {});
  if (stream.empty()) {
    state.SkipWithError(("no stream: build qorv, and samples/" + sample + " must exist").c_str());
    return;
  }
  const double ffmpeg = FfmpegSeconds(folder, stream);
  std::vector<double> times;
  int pictures = 0;
  for (auto _ : state) times.push_back(DecodeSeconds(stream, &pictures));
  const double seconds = Fastest(times);
  state.counters["pictures"] = pictures;
  state.counters["qorvdec_ms"] = 1e3 * seconds;
  if (ffmpeg > 0) {
    state.counters["ffmpeg_ms"] = 1e3 * ffmpeg;
    state.counters["vs_ffmpeg"] = seconds / ffmpeg;
  }
}

void AgainstBaseline(benchmark::State& state, const std::string& sample, const std::string& format) {
  qorv_test::ScratchDir folder;
  const Bytes baseline = EncodeSample(folder, sample, format, {});
  const Bytes resilient = EncodeSample(folder, sample, format, {"-9", "5", "-C"});
  if (baseline.empty() || resilient.empty()) {
    state.SkipWithError(("no stream: build qorv, and samples/" + sample + " must exist").c_str());
    return;
  }
  std::vector<double> baseline_times;
  std::vector<double> resilient_times;
  int pictures = 0;
  for (auto _ : state) {
    baseline_times.push_back(DecodeSeconds(baseline, &pictures));
    resilient_times.push_back(DecodeSeconds(resilient, &pictures));
  }
  state.counters["baseline_ms"] = 1e3 * Fastest(baseline_times);
  state.counters["resilient_ms"] = 1e3 * Fastest(resilient_times);
  state.counters["vs_baseline"] = Fastest(resilient_times) / Fastest(baseline_times);
}

BENCHMARK_CAPTURE(AgainstFfmpeg, qcif, std::string("vtest.qcif"), std::string("2"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstFfmpeg, cif, std::string("vtest.cif"), std::string("3"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstFfmpeg, 4cif, std::string("vtest.4cif"), std::string("4"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstBaseline, cif_9_5_C, std::string("vtest.cif"), std::string("3"))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
