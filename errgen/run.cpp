/*
 * Runs the program from arguments to exit status. The arguments are parsed first, then the input
 * is opened, compared with the output and only then the output opened, and one random state drives
 * the copy or the pattern. Each early exit closes what was opened before it, and the output is
 * either finished or abandoned after the transfer.
 */
#include "errgen/run.h"

#include <csignal>
#include <cstdio>
#include <string>

#include "base/exit_status.h"
#include "errgen/arguments.h"
#include "errgen/streams.h"
#include "errgen/transfer.h"
#include "errgen/uniform_random.h"

namespace zekra {
namespace {

using qorv::base::EXIT_DONE;
using qorv::base::EXIT_FAILED;
constexpr const char* DEFAULT_PROGRAM_NAME = "zekra";

}  // namespace

int RunZekra(int argc, const char* const* argv) {
  const std::string program = argc > 0 && argv[0] != nullptr ? argv[0] : DEFAULT_PROGRAM_NAME;
  // With argc 0 there is no name to skip, so argv is not advanced and the count of 0 leads to the
  // usage text.
  const ParseResult parsed = ParseArguments(argc > 0 ? argc - 1 : 0, argc > 0 ? argv + 1 : argv);
  // Tested before ok, because a usage result has ok false too but an empty error text.
  if (parsed.usage) {
    std::fputs(UsageText(program).c_str(), stderr);
    return EXIT_FAILED;
  }
  if (!parsed.ok) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return EXIT_FAILED;
  }
  const Arguments& arguments = parsed.arguments;

#ifdef SIGPIPE
  // A reader that went away must show up as a write error, not as a silent kill.
  std::signal(SIGPIPE, SIG_IGN);
#endif

  qorv::base::Stream input;
  // In pattern mode the input stream keeps its default state and is still handed to CloseInput
  // below.
  const bool copying = arguments.input_kind != InputKind::ERROR_PATTERN;
  if (copying && !OpenInput(arguments, input)) return EXIT_FAILED;
  // Must come before OpenOutput, and closes the input that is already open.
  if (OutputIsInput(arguments)) {
    std::fprintf(stderr, "%s: output is the input file\n", OutputName(arguments).c_str());
    qorv::base::CloseInput(input);
    return EXIT_FAILED;
  }
  qorv::base::Stream output;
  if (!OpenOutput(arguments, output)) {
    qorv::base::CloseInput(input);
    return EXIT_FAILED;
  }

  // The hit positions depend only on iseed and the rate, so a pattern run marks the same bits that
  // a copy with equal values inverts.
  RandomState state = MakeRandomState(arguments.iseed);
  const TransferOutcome outcome =
      copying ? CopyWithErrors(input.file, output.file, state, arguments.ber)
              : WriteErrorPattern(output.file, arguments.pattern_bytes, state, arguments.ber);
  qorv::base::CloseInput(input);

  if (outcome.status != TransferStatus::DONE) {
    // A copy cut short is no result: the file output is dropped, what was there stays.
    qorv::base::ReportStreamError(outcome.status == TransferStatus::WRITE_FAILED ? output.name : input.name,
                                  outcome.error_number);
    qorv::base::AbandonOutput(output);
    return EXIT_FAILED;
  }
  // A completed transfer is not yet success: failing to finish the output still gives the failure
  // status.
  return qorv::base::FinishOutput(output) ? EXIT_DONE : EXIT_FAILED;
}

}  // namespace zekra
