/*
 * Parses the command line in two stages: leading option pairs, then the five fixed arguments.
 * ReadOption and ReadArguments check each value by itself; CheckCombination runs last because it
 * needs the rate, the output name and the knowledge of which options were given. The first refusal
 * stops the parse with one line of text in the result's error; nothing is printed and no file is
 * opened here. Only a result with status OK holds complete options.
 */
#include "lossgen/options.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "base/number_text.h"

namespace volmar {
namespace {

constexpr int32_t INT32_LARGEST = std::numeric_limits<int32_t>::max();
constexpr const char* TRACE_SUFFIX = ".loss";
constexpr const char* NO_TRACE = "-";
// The largest payload: a packet of a network carries far less, and volmar holds one in memory.
constexpr int32_t MAX_PAYLOAD_BYTES = 1 << 20;
// Spells out MAX_PAYLOAD_BYTES, 1 << 20 = 1048576; the two change together, as does the figure in
// UsageText.
constexpr const char* MAX_PAYLOAD_RANGE = "1..1048576 bytes";

struct ModelName {
  const char* name;
  LossModel model;
};
constexpr ModelName MODEL_NAMES[] = {
    {"ber", LossModel::BER}, {"loss", LossModel::LOSS},
    {"gilbert", LossModel::GILBERT}, {"pattern", LossModel::PATTERN}};

// Everything an option can set; applied to Options once the whole line is read.
struct OptionValues {
  // Unset means no -t was given, which leads to the default name; a given '-' leads to no trace.
  std::optional<std::string> trace;
  // Needed besides the value: -b 3 equals the default and would otherwise go unnoticed with
  // another model.
  bool burst_given = false;
  bool offset_given = false;
};

std::string Quoted(const char* text) { return std::string("'") + text + "'"; }

std::string NotANumber(const char* what, const char* text) {
  return std::string(what) + " is not a valid number: " + Quoted(text);
}

std::string OutOfRange(const char* what, const char* range, const char* text) {
  return std::string(what) + " is out of range (" + range + "): " + Quoted(text);
}

// A whole number in [low, INT32_LARGEST]; false after setting the refusal.
bool WholeNumber(const char* what, const char* text, int32_t low, const char* range, int32_t& value,
                 std::string& error) {
  const std::optional<int32_t> parsed = qorv::base::ParseInt32(text);
  if (!parsed) {
    error = NotANumber(what, text);
    return false;
  }
  // The upper end needs no test of its own, as the parsed type cannot hold more than 2147483647.
  if (*parsed < low) {
    error = OutOfRange(what, range, text);
    return false;
  }
  value = *parsed;
  return true;
}

// One option and its value; false after setting the refusal.
bool ReadOption(const char* option, const char* value, Options& options, OptionValues& seen,
                std::string& error) {
  // Anything but a dash and one character ends in the default branch, so -s500 is refused as
  // unknown: a value has to be a separate argument.
  const char letter = option[0] == '-' && std::strlen(option) == 2 ? option[1] : '\0';
  int32_t number = 0;
  switch (letter) {
    case 'm':
      for (const ModelName& entry : MODEL_NAMES) {
        if (std::strcmp(value, entry.name) == 0) {
          options.channel.model = entry.model;
          return true;
        }
      }
      error = "-m names no channel model (ber, loss, gilbert, pattern): " + Quoted(value);
      return false;
    case 'b': {
      const std::optional<double> burst = qorv::base::ParseReal(value);
      if (!burst) {
        error = NotANumber("-b", value);
        return false;
      }
      // isfinite is needed for infinity and NaN, as neither is below 1.0.
      if (*burst < 1.0 || !std::isfinite(*burst)) {
        error = OutOfRange("-b", "1 or more packets, finite", value);
        return false;
      }
      options.channel.burst = *burst;
      seen.burst_given = true;
      return true;
    }
    case 'f':
      options.pattern_name = value;
      return true;
    case 'o':
      if (!WholeNumber("-o", value, 0, "0..2147483647", number, error)) return false;
      options.channel.offset = static_cast<uint64_t>(number);
      seen.offset_given = true;
      return true;
    case 's':
      // A packet is held whole until the channel has judged it: the cap bounds the memory.
      if (!WholeNumber("-s", value, 1, MAX_PAYLOAD_RANGE, number, error)) return false;
      if (number > MAX_PAYLOAD_BYTES) {
        error = OutOfRange("-s", MAX_PAYLOAD_RANGE, value);
        return false;
      }
      options.packets.max_payload_bits = static_cast<uint64_t>(number) * 8;
      return true;
    case 'H':
      if (!WholeNumber("-H", value, 0, "0..2147483647 bytes", number, error)) return false;
      // Widened before the multiplication: 2147483647 bytes are 17179869176 bits, too many for 32
      // bits.
      options.packets.overhead_bits = static_cast<uint64_t>(number) * 8;
      return true;
    case 'k':
      if (!WholeNumber("-k", value, 0, "0..2147483647 packets", number, error)) return false;
      options.packets.keep_first = static_cast<uint64_t>(number);
      return true;
    case 'p':
      if (!WholeNumber("-p", value, 0, "0..2147483647 pictures", number, error)) return false;
      options.packets.keep_pictures = number;
      return true;
    case 't':
      // Only noted here; the default trace name depends on the output name, which is read later.
      seen.trace = value;
      return true;
    default:
      error = "unknown option: " + Quoted(option);
      return false;
  }
}

// The five arguments; false after setting the refusal.
bool ReadArguments(const char* const* args, Options& options, std::string& error) {
  // Any 32-bit seed is accepted, negative ones too, so no range check follows.
  const std::optional<int32_t> seed = qorv::base::ParseInt32(args[0]);
  if (!seed) {
    error = NotANumber("iseed", args[0]);
    return false;
  }
  options.iseed = *seed;
  int32_t bitrate = 0;
  // 0 is allowed and means that the trace has no send times.
  if (!WholeNumber("Bitrate", args[1], 0, "0..2147483647 bit/s", bitrate, error)) return false;
  options.packets.bitrate = bitrate;
  const std::optional<double> rate = qorv::base::ParseReal(args[2]);
  if (!rate) {
    error = NotANumber("rate", args[2]);
    return false;
  }
  if (*rate < 0.0 || *rate > 1.0) {
    error = OutOfRange("rate", "0..1", args[2]);
    return false;
  }
  options.channel.rate = *rate;
  // Only the first character decides, as in zekra: "-..." is a standard stream.
  options.standard_input = args[3][0] == '-';
  if (!options.standard_input) options.input_name = args[3];
  options.standard_output = args[4][0] == '-';
  if (!options.standard_output) options.output_name = args[4];
  return true;
}

// The rules between options; false after setting the refusal.
bool CheckCombination(Options& options, const OptionValues& seen, std::string& error) {
  // The model is final only now, as -m may come after the options that depend on it.
  const LossModel model = options.channel.model;
  if (model == LossModel::PATTERN && options.pattern_name.empty()) {
    error = "-m pattern needs a loss pattern file (-f FILE)";
    return false;
  }
  if (model != LossModel::PATTERN && (!options.pattern_name.empty() || seen.offset_given)) {
    error = "-f and -o go with -m pattern";
    return false;
  }
  if (model != LossModel::GILBERT && seen.burst_given) {
    error = "-b goes with -m gilbert";
    return false;
  }
  // A burst of mean length L is followed by at least one received packet, so the loss rate cannot
  // pass L / (L + 1): with L = 3 the limit is 0.75, and a rate of 0.8 is refused.
  if (model == LossModel::GILBERT &&
      !DeriveGilbertChain(options.channel.rate, options.channel.burst)) {
    const double burst = options.channel.burst;
    char line[160];
    std::snprintf(line, sizeof line,
                  "-m gilbert with bursts of %g packets loses at most %g of the packets, not %g",
                  burst, burst / (burst + 1.0), options.channel.rate);
    error = line;
    return false;
  }
  // An explicit -t wins even when the output is stdout. Without it, an output out.263 gets the
  // trace out.263.loss, and stdout gets none, as there is no name to extend.
  if (seen.trace) {
    options.trace_name = *seen.trace == NO_TRACE ? std::string() : *seen.trace;
  } else if (!options.standard_output) {
    options.trace_name = options.output_name + TRACE_SUFFIX;
  }
  return true;
}

}  // namespace

// The defaults are written out by hand in this text, so they have to follow the settings they
// describe.
std::string UsageText(const std::string& program) {
  return "Usage: " + program + " [options] <iseed> <Bitrate> <rate> <Inputfile> <Outputfile>\n" +
         "\tCuts an H.263 stream into packets at its picture, GOB and slice start codes\n"
         "\tand writes the packets the channel does not lose. Filename '-' indicates\n"
         "\tstdin/stdout. Bitrate (bit/s) gives the send times of the loss trace (none for 0).\n"
         "Options, before the five arguments:\n"
         "\t-m MODEL   ber (default): rate is a bit error rate, a packet with a hit bit is lost\n"
         "\t           loss: each packet is lost with probability rate\n"
         "\t           gilbert: two-state bursts, long-run loss rate rate\n"
         "\t           pattern: losses from the -f file, rate ignored\n"
         "\t-b L       mean burst length of -m gilbert in packets (default 3)\n"
         "\t-f FILE    loss pattern of -m pattern: '1' lost, '0' received, one per packet,\n"
         "\t           white space ignored, read cyclically\n"
         "\t-o OFFSET  first pattern character used (default: drawn from iseed)\n"
         "\t-s BYTES   maximum payload, at most 1048576; longer packets are split into pieces\n"
         "\t           (default 1400)\n"
         "\t-H BYTES   per-packet header bytes on the channel (default 0)\n"
         "\t-k N       the first N packets are never lost (default 0)\n"
         "\t-p N       the packets of the first N pictures are never lost (default 0)\n"
         "\t-t FILE    loss trace (default <Outputfile>.loss, none with stdout); '-t -': none\n"
         "\t-h         this text\n";
}

// Options go in pairs, so `at` moves by two. For '-s 500 1 0 0.1 in out' seven arguments remain at
// first, one pair is read, and the five left end the loop.
ParseResult ParseCommandLine(int count, const char* const* args) {
  ParseResult result;
  Options& options = result.options;
  OptionValues seen;
  int at = 0;
  // Options fill the place before the last five arguments.
  for (; at < count; at += 2) {
    // Tested before the count, so -h works alone; as the value of another option it is not seen
    // here.
    if (std::strcmp(args[at], "-h") == 0) {
      result.status = ParseStatus::HELP;
      return result;
    }
    // The last five are the fixed arguments even when one starts with '-', such as the seed -7.
    // Stopping there also guarantees that args[at + 1] exists for an option.
    if (count - at <= ARGUMENT_COUNT || args[at][0] != '-') break;
    if (!ReadOption(args[at], args[at + 1], options, seen, result.error)) {
      result.status = ParseStatus::REFUSED;
      return result;
    }
  }
  // An option without its value upsets the count: '-s 1 0 0.1 in out' takes 1 as the payload,
  // leaves four arguments and ends in USAGE.
  if (count - at != ARGUMENT_COUNT) {
    result.status = ParseStatus::USAGE;
    return result;
  }
  if (!ReadArguments(args + at, options, result.error) ||
      !CheckCombination(options, seen, result.error)) {
    result.status = ParseStatus::REFUSED;
    return result;
  }
  result.status = ParseStatus::OK;
  return result;
}

}  // namespace volmar
