// Program entry: banner, settings, the stream and trace files, the sequence, the totals.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "encoder/common/encoder_context.h"
#include "encoder/common/report_error.h"
#include "encoder/driver/command_line.h"
#include "encoder/driver/output_clash.h"
#include "encoder/driver/search_threads.h"
#include "encoder/driver/sequence_loop.h"
#include "encoder/resilience/error_injection.h"
#include "encoder/syntax/bit_writer.h"

namespace qorv::encoder::driver {

namespace {

std::int64_t NowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::FILE* OpenStreamFile(const CoderSettings& settings) {
  std::FILE* stream = std::fopen(settings.stream_file.c_str(), "wb");
  if (!stream) ReportError("Unable to open streamfile: %s\n", settings.stream_file.c_str());
  return stream;
}

std::FILE* OpenTraceFile(const CoderSettings& settings) {
  std::FILE* trace = std::fopen(settings.trace_file.c_str(), "w");
  if (!trace) ReportError("Unable to open psnr_file: %s\n", settings.trace_file.c_str());
  std::fprintf(trace, "%s\n", settings.input_file.c_str());
  return trace;
}

// The files of a run that is cut short by a fatal error, closed unchecked on the way out.
struct OpenFiles {
  std::FILE* stream = nullptr;
  std::FILE* trace = nullptr;
  void Release() { stream = trace = nullptr; }
  ~OpenFiles() {
    if (stream) std::fclose(stream);
    if (trace) std::fclose(trace);
  }
};

// Both closes are checked: a full disk shows up only here, and a lost tail must not pass.
void CloseRunFiles(EncoderContext& e, std::FILE* stream) {
  e.bit_writer.Flush();
  e.bit_writer.SetSink(nullptr);
  const bool stream_ok = std::fclose(stream) == 0;
  const bool trace_ok = std::fclose(e.run_files.trace) == 0;
  e.run_files = RunFiles{};
  if (!stream_ok) ReportError("Error in writing the stream file: %s\n", e.settings.stream_file.c_str());
  if (!trace_ok) ReportError("Error in writing the psnr file: %s\n", e.settings.trace_file.c_str());
}

// One run: the settings from the command line and QORV_THREADS, then the context made with
// them. The stream and trace files close on every way out, so what was written before a fatal
// error stays in them, as when the process ended there.
void EncodeSequence(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  const std::int64_t start_time = NowMilliseconds();
  std::fprintf(out, "\n H.263 coder, reference version");
  std::fprintf(out, "\n qorv error-resilience experiment kit\n");
  RunStart start;
  InitializeCoder(start);
  ParseCommandLine(start, argc, argv, out, err);
  std::string threads_message;
  start.settings.search_threads = ChooseSearchThreads(std::getenv("QORV_THREADS"), threads_message);
  if (!threads_message.empty()) std::fprintf(err, "%s\n", threads_message.c_str());
  RefuseOutputsThatAreInputs(start.settings);

  EncoderContext e(start.settings, out, err);
  StartContext(e, std::move(start));
  std::FILE* stream = OpenStreamFile(e.settings);
  OpenFiles files{stream};
  FileSink sink(stream);
  e.bit_writer.SetSink(&sink);
  e.run_files.stream_open = true;
  RefuseTraceThatIsTheStream(e.settings);
  e.run_files.trace = files.trace = OpenTraceFile(e.settings);
  std::fprintf(e.out, "Coding...\n");

  SequenceTotals totals;
  CodeSequence(e, totals);
  files.Release();
  CloseRunFiles(e, stream);
  PrintFinalReport(e, totals);
  if (e.error_injection.requested) PrintInjectedBits(e.error_injection, e.err);
  std::fprintf(e.out, "Time:\t%f sec\n", static_cast<double>(NowMilliseconds() - start_time) * 0.001);
}

}  // namespace

int RunEncoder(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  try {
    EncodeSequence(argc, argv, out, err);
  } catch (const RunEnd& end) {
    std::fputs(end.message.c_str(), out);
    std::fflush(out);
    return end.status;
  }
  return base::EXIT_DONE;
}

}  // namespace qorv::encoder::driver
