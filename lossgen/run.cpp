#include "lossgen/run.h"

#include <csignal>
#include <cstdio>
#include <string>

#include "lossgen/files.h"
#include "lossgen/options.h"
#include "lossgen/pattern_file.h"
#include "lossgen/transfer.h"

using qorv::base::EXIT_FAILED;

namespace volmar {
namespace {

constexpr const char* DEFAULT_PROGRAM_NAME = "volmar";

// A refusal before any output is opened.
int Refuse(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  return EXIT_FAILED;
}

// Everything one run opens, closed on every way out.
struct RunFiles {
  qorv::base::Stream input;
  qorv::base::Stream output;
  qorv::base::Stream trace;
  ~RunFiles() {
    qorv::base::CloseInput(input);
    qorv::base::AbandonOutput(output);
    qorv::base::AbandonOutput(trace);
  }
};

}  // namespace

int RunVolmar(int argc, const char* const* argv) {
  const std::string program = argc > 0 && argv[0] != nullptr ? argv[0] : DEFAULT_PROGRAM_NAME;
  ParseResult parsed = ParseCommandLine(argc > 0 ? argc - 1 : 0, argc > 0 ? argv + 1 : argv);
  switch (parsed.status) {
    case ParseStatus::HELP:
      std::fputs(UsageText(program).c_str(), stdout);
      return std::fflush(stdout) == 0 ? qorv::base::EXIT_DONE : EXIT_FAILED;
    case ParseStatus::USAGE:
      std::fputs(UsageText(program).c_str(), stderr);
      return EXIT_FAILED;
    case ParseStatus::REFUSED:
      return Refuse(parsed.error);
    case ParseStatus::OK:
      break;
  }
  Options& options = parsed.options;
  if (options.channel.model == LossModel::PATTERN &&
      !ReadPatternFile(options.pattern_name, options.channel.pattern)) {
    return EXIT_FAILED;
  }

#ifdef SIGPIPE
  // A reader that went away must show up as a write error, not as a silent kill.
  std::signal(SIGPIPE, SIG_IGN);
#endif

  RunFiles files;
  // Checked before the input is opened: with standard output closed, the input would take
  // its descriptor and seem to be the output.
  if (const std::string clash = OutputClash(options); !clash.empty()) return Refuse(clash);
  if (!OpenInput(options, files.input)) return EXIT_FAILED;
  if (!OpenOutput(options, files.output)) return EXIT_FAILED;
  if (const std::string clash = TraceClash(options); !clash.empty()) return Refuse(clash);
  if (!OpenTrace(options, files.trace)) return EXIT_FAILED;

  Channel channel(options.channel, options.iseed);
  const TransferOutcome outcome =
      TransferPackets(files.input.file, files.output.file, files.trace.file, channel, options.packets);
  qorv::base::CloseInput(files.input);

  // A run cut short leaves no output: the files written aside are dropped with `files`.
  switch (outcome.status) {
    case TransferStatus::WRITE_FAILED:
      qorv::base::ReportStreamError(files.output.name, outcome.error_number);
      return EXIT_FAILED;
    case TransferStatus::TRACE_FAILED:
      qorv::base::ReportStreamError(files.trace.name, outcome.error_number);
      return EXIT_FAILED;
    case TransferStatus::READ_FAILED:
      qorv::base::ReportStreamError(files.input.name, outcome.error_number);
      return EXIT_FAILED;
    case TransferStatus::DONE:
      break;
  }
  if (!qorv::base::CloseOutput(files.output)) return EXIT_FAILED;
  if (files.trace.file != nullptr && !qorv::base::CloseOutput(files.trace)) return EXIT_FAILED;
  // Both are whole: now they replace what was there.
  if (!qorv::base::PlaceOutput(files.output) || !qorv::base::PlaceOutput(files.trace)) return EXIT_FAILED;
  if (!outcome.start_codes && outcome.counts.packets > 0) {
    std::fprintf(stderr, "volmar: no start code in %s: all of it is stream header, never lost\n",
                 InputName(options).c_str());
  }
  std::fputs(SummaryLine(outcome.counts).c_str(), stderr);
  return qorv::base::EXIT_DONE;
}

}  // namespace volmar
