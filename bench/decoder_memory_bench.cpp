// Peak memory of the qorvdec program (its maximum resident set, from wait4) on a long CIF
// stream, 3072 pictures (the encoder's 256 pictures of vtest.cif sent 12 times, with a trace
// that numbers them on), and on 16CIF pictures (vtest.cif scaled by ffmpeg). Memory must not
// grow with the length of the stream: the counter peak_MB stays near one picture's worth.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

// Runs a program to its end; its peak resident memory in MB, or -1.
double PeakMegabytes(const std::vector<std::string>& args) {
  const pid_t child = fork();
  if (child == 0) {
    const int null_output = open("/dev/null", O_WRONLY);
    dup2(null_output, STDOUT_FILENO);
    dup2(null_output, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args, int pictures) {
  double peak = -1;
  for (auto _ : state) peak = PeakMegabytes(args);
  if (peak < 0) {
    state.SkipWithError("qorvdec failed");
    return;
  }
  state.counters["peak_MB"] = peak;
  state.counters["pictures"] = pictures;
}

void LongCif(benchmark::State& state) {
  static qorv_test::ScratchDir folder;
  const std::string stream = (folder / "long.263").string();
  const int copies = 12;
  const int per_copy = 256;  // TR 0..255, so the copies' TRs follow on
  if (!std::ifstream(stream)) {
    const qorv_test::ProgramResult encoded = qorv_test::RunProgram(
        QORV_BIN_DIR "/qorv",
        {"-i", QORV_SOURCE_DIR "/samples/vtest.cif", "-x", "3", "-a", "0", "-b", std::to_string(per_copy - 1), "-S", "0",
         "-B", "one.263"},
        folder.path());
    if (encoded.status != 0) {
      state.SkipWithError("no stream: build qorv first");
      return;
    }
    const std::string one = qorv_test::ReadWholeFile(folder / "one.263");
    std::ofstream out(stream, std::ios::binary);
    std::ofstream trace(stream + ".psnr");
    trace << QORV_SOURCE_DIR "/samples/vtest.cif\n";
    for (int c = 0; c < copies; ++c) {
      out << one;
      for (int k = 0; k < per_copy; ++k) trace << c * per_copy + k << "\t352\t288\t0\n";
    }
  }
  Measure(state, {QORV_BIN_DIR "/qorvdec", "-I", stream, "-o1", "/dev/null"}, copies * per_copy);
}

void Cif16(benchmark::State& state) {
  static qorv_test::ScratchDir folder;
  const std::string stream = (folder / "16cif.263").string();
  const int pictures = 30;
  if (!std::ifstream(stream)) {
    const std::string scale = "ffmpeg -v error -f rawvideo -pix_fmt yuv420p -s 352x288 -i " QORV_SOURCE_DIR
                              "/samples/vtest.cif -frames:v " + std::to_string(pictures) +
                              " -vf scale=1408:1152 -f rawvideo -pix_fmt yuv420p -y " + (folder / "in.16cif").string();
    if (std::system(scale.c_str()) != 0) {
      state.SkipWithError("no 16CIF input: ffmpeg missing");
      return;
    }
    const qorv_test::ProgramResult encoded = qorv_test::RunProgram(
        QORV_BIN_DIR "/qorv",
        {"-i", "in.16cif", "-x", "5", "-a", "0", "-b", std::to_string(pictures - 1), "-S", "0", "-B", "16cif.263"},
        folder.path());
    if (encoded.status != 0) {
      state.SkipWithError("no stream: build qorv first");
      return;
    }
  }
  Measure(state, {QORV_BIN_DIR "/qorvdec", "-I", stream, "-o1", "/dev/null", "-PA", (folder / "psnr.txt").string()},
          pictures);
}

BENCHMARK(LongCif)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Cif16)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
