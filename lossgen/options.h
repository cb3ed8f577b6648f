// The command line: options, then "<iseed> <Bitrate> <rate> <Inputfile> <Outputfile>" as
// zekra takes them.
#pragma once

#include <cstdint>
#include <string>

#include "lossgen/channel.h"
#include "lossgen/transfer.h"

namespace volmar {

constexpr int ARGUMENT_COUNT = 5;

struct Options {
  int32_t iseed = 0;
  bool standard_input = false;   // "-" (any argument starting with '-')
  std::string input_name;
  bool standard_output = false;
  std::string output_name;
  std::string trace_name;        // empty: no trace
  std::string pattern_name;      // -f of the pattern model
  ChannelSettings channel;       // all but the pattern, which the file gives
  PacketSettings packets;
};

enum class ParseStatus { OK, HELP, USAGE, REFUSED };

struct ParseResult {
  ParseStatus status = ParseStatus::USAGE;
  std::string error;  // REFUSED: the one line naming what was refused
  Options options;
};

// args are the program's arguments without its own name.
ParseResult ParseCommandLine(int count, const char* const* args);

// The usage lines with every option, with the program's invocation name.
std::string UsageText(const std::string& program);

}  // namespace volmar
