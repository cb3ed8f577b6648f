// Encoding time of qorv on the QCIF and CIF samples (300 pictures, every picture coded, full
// search) next to ffmpeg's H.263 encoder on the same input in the same run. Both run as
// processes; the "ratio" counter is qorv's time over ffmpeg's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

using qorv_test::RunProgram;
using qorv_test::ScratchDir;

struct Sample {
  const char* file;
  const char* format;  // -x of qorv
  const char* size;    // -s of ffmpeg
};

const Sample kQcif{"vtest.qcif", "2", "176x144"};
const Sample kCif{"vtest.cif", "3", "352x288"};

double Seconds(const std::string& program, const std::vector<std::string>& args, const ScratchDir& dir,
               benchmark::State& state) {
  const auto start = std::chrono::steady_clock::now();
  const qorv_test::ProgramResult result = RunProgram(program, args, dir.path());
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (result.status != 0) state.SkipWithError((program + " failed").c_str());
  return elapsed.count();
}

void BM_EncodeAgainstFfmpeg(benchmark::State& state, Sample sample) {
  ScratchDir dir;
  const std::string input = std::string(QORV_SOURCE_DIR) + "/samples/" + sample.file;
  const std::vector<std::string> qorv_args = {"-i", input, "-x", sample.format, "-a", "0", "-b", "299", "-S", "0", "-B", "q.263"};
  const std::vector<std::string> ffmpeg_args = {"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p",
                                                "-s", sample.size, "-i", input, "-c:v", "h263", "-qscale:v", "10",
                                                "-threads", "1", "-f", "h263", "f.263"};
  if (RunProgram("/bin/sh", {"-c", "command -v ffmpeg"}, dir.path()).status != 0) {
    state.SkipWithError("ffmpeg is not installed");
    return;
  }
  double qorv_total = 0;
  double ffmpeg_total = 0;
  for (auto _ : state) {
    qorv_total += Seconds(QORV_BIN_DIR "/qorv", qorv_args, dir, state);
    std::string command = "exec ffmpeg";
    for (const std::string& arg : ffmpeg_args) command += " " + arg;
    ffmpeg_total += Seconds("/bin/sh", {"-c", command}, dir, state);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["qorv_s"] = qorv_total / runs;
  state.counters["ffmpeg_s"] = ffmpeg_total / runs;
  state.counters["ratio"] = qorv_total / ffmpeg_total;
}

BENCHMARK_CAPTURE(BM_EncodeAgainstFfmpeg, qcif_300, kQcif)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_EncodeAgainstFfmpeg, cif_300, kCif)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
