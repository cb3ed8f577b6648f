/*
 * Turns the five argument strings into an Arguments value, reading them in order and stopping at
 * the first one refused. A result leaves in one of three states: usage set for a wrong count,
 * error filled for a refused number, or ok set once everything has been read. File names are only
 * stored here; nothing is opened.
 */
#include "errgen/arguments.h"

#include "base/number_text.h"

namespace zekra {
namespace {

std::string Refusal(const char* what, const char* text) {
  return std::string(what) + " is not a valid number: '" + text + "'";
}

}  // namespace

std::string UsageText(const std::string& program) {
  return "Usage: " + program + " <iseed> <Bitrate> <BER> <Inputfile> <Outputfile>\n" +
         "\tFilename '-' indicates stdin/stdout.\n" +
         "\tWith input filename '+number',this program generate <number> bytes\n"
         "\terror sequence.\n";
}

ParseResult ParseArguments(int count, const char* const* args) {
  ParseResult result;
  if (count != ARGUMENT_COUNT) {
    result.usage = true;
    return result;
  }
  // Fields are written straight into the result, so after a refusal the earlier ones are already
  // filled; ok tells whether the set is complete.
  Arguments& parsed = result.arguments;

  const std::optional<int32_t> seed = qorv::base::ParseInt32(args[0]);
  if (!seed) {
    result.error = Refusal("iseed", args[0]);
    return result;
  }
  parsed.iseed = *seed;

  const std::optional<int32_t> bitrate = qorv::base::ParseInt32(args[1]);
  if (!bitrate) {
    result.error = Refusal("Bitrate", args[1]);
    return result;
  }
  parsed.bitrate = *bitrate;

  const std::optional<double> ber = qorv::base::ParseReal(args[2]);
  if (!ber) {
    result.error = Refusal("BER", args[2]);
    return result;
  }
  parsed.ber = *ber;

  // Only the first character decides: "-..." is standard input, "+N" an error pattern.
  const char* input = args[3];
  if (input[0] == '-') {
    parsed.input_kind = InputKind::STANDARD_INPUT;
  } else if (input[0] == '+') {
    // Parsing starts after the plus sign, so "+100" gives 100 pattern bytes, while a refusal
    // quotes the argument with its sign.
    const std::optional<int32_t> bytes = qorv::base::ParseInt32(input + 1);
    if (!bytes) {
      result.error = Refusal("Inputfile pattern length", input);
      return result;
    }
    parsed.input_kind = InputKind::ERROR_PATTERN;
    parsed.pattern_bytes = *bytes;
  } else {
    // An empty argument also lands here, as its first character is the terminator.
    parsed.input_kind = InputKind::FILE_INPUT;
    parsed.input_name = input;
  }

  const char* output = args[4];
  // Only a leading '-' is special for the output: "+5" is an ordinary file name here.
  if (output[0] == '-') {
    parsed.output_kind = OutputKind::STANDARD_OUTPUT;
  } else {
    parsed.output_kind = OutputKind::FILE_OUTPUT;
    parsed.output_name = output;
  }
  result.ok = true;
  return result;
}

}  // namespace zekra
