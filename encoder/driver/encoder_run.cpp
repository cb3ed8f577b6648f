// Program entry: banner, settings, the stream and trace files, the sequence, the totals.
#include <chrono>
#include <cstdio>

#include "encoder/common/coder_state.h"
#include "encoder/common/report_error.h"
#include "encoder/driver/command_line.h"
#include "encoder/driver/sequence_loop.h"
#include "encoder/syntax/bit_writer.h"

namespace qorv {

namespace {

std::int64_t NowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::FILE* OpenStreamFile() {
  std::FILE* stream = std::fopen(settings.stream_file.c_str(), "wb");
  if (!stream) ReportError("Unable to open streamfile: %s\n", settings.stream_file.c_str());
  return stream;
}

std::FILE* OpenTraceFile() {
  std::FILE* trace = std::fopen(settings.trace_file.c_str(), "w");
  if (!trace) ReportError("Unable to open psnr_file: %s\n", settings.trace_file.c_str());
  std::fprintf(trace, "%s\n", settings.input_file.c_str());
  return trace;
}

// Both closes are checked: a full disk shows up only here, and a lost tail must not pass.
void CloseRunFiles(std::FILE* stream) {
  FlushStream();
  SetStreamSink(nullptr);
  const bool stream_ok = std::fclose(stream) == 0;
  const bool trace_ok = std::fclose(run_files.trace) == 0;
  run_files = RunFiles{};
  if (!stream_ok) ReportError("Error in writing the stream file: %s\n", settings.stream_file.c_str());
  if (!trace_ok) ReportError("Error in writing the psnr file: %s\n", settings.trace_file.c_str());
}

}  // namespace

int RunEncoder(int argc, const char* const* argv) {
  const std::int64_t start = NowMilliseconds();
  std::printf("\n H.263 coder, reference version");
  std::printf("\n qorv error-resilience experiment kit\n");
  SequenceTotals totals;
  InitializeCoder();
  ParseCommandLine(argc, argv);

  std::FILE* stream = OpenStreamFile();
  FileSink sink(stream);
  SetStreamSink(&sink);
  run_files.stream_open = true;
  run_files.trace = OpenTraceFile();
  std::printf("Coding...\n");

  CodeSequence(totals);
  CloseRunFiles(stream);
  PrintFinalReport(totals);
  std::printf("Time:\t%f sec\n", static_cast<double>(NowMilliseconds() - start) * 0.001);
  return 0;
}

}  // namespace qorv
