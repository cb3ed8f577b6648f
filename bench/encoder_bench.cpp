// Encoding time of qorv on the QCIF, CIF and 4CIF samples (300 pictures, every picture coded,
// full search) next to ffmpeg's H.263 encoder on the same input in the same run. Both run as
// processes, in turn, several rounds; the counters are the median seconds of each and the
// "ratio" of the medians, qorv's over ffmpeg's, so one slow round on a shared machine does not
// move it.
#include <benchmark/benchmark.h>

#include <algorithm>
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
const Sample k4cif{"vtest.4cif", "4", "704x576"};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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
  std::string command = "exec ffmpeg";
  for (const std::string& arg : ffmpeg_args) command += " " + arg;
  std::vector<double> qorv_times;
  std::vector<double> ffmpeg_times;
  for (auto _ : state) {
    qorv_times.push_back(Seconds(QORV_BIN_DIR "/qorv", qorv_args, dir, state));
    ffmpeg_times.push_back(Seconds("/bin/sh", {"-c", command}, dir, state));
  }
  const double qorv_s = Median(qorv_times);
  const double ffmpeg_s = Median(ffmpeg_times);
  state.counters["qorv_s"] = qorv_s;
  state.counters["ffmpeg_s"] = ffmpeg_s;
  state.counters["ratio"] = qorv_s / ffmpeg_s;
}

BENCHMARK_CAPTURE(BM_EncodeAgainstFfmpeg, qcif_300, kQcif)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_EncodeAgainstFfmpeg, cif_300, kCif)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_EncodeAgainstFfmpeg, 4cif_300, k4cif)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
