// The five positional arguments: "<iseed> <Bitrate> <BER> <Inputfile> <Outputfile>".
#pragma once

#include <cstdint>
#include <string>

namespace zekra {

constexpr int ARGUMENT_COUNT = 5;

enum class InputKind { STANDARD_INPUT, FILE_INPUT, ERROR_PATTERN };
enum class OutputKind { STANDARD_OUTPUT, FILE_OUTPUT };

struct Arguments {
  int32_t iseed = 0;
  int32_t bitrate = 0;  // read and checked, never used
  double ber = 0.0;
  InputKind input_kind = InputKind::STANDARD_INPUT;
  std::string input_name;
  int32_t pattern_bytes = 0;  // length of the error pattern after "+"; 0 or less writes nothing
  OutputKind output_kind = OutputKind::STANDARD_OUTPUT;
  std::string output_name;
};

struct ParseResult {
  bool ok = false;
  bool usage = false;   // wrong number of arguments: print the usage lines
  std::string error;    // otherwise the one line naming the argument that was refused
  Arguments arguments;
};

// args are the program's arguments without its own name.
ParseResult ParseArguments(int count, const char* const* args);

// The three usage lines, with the program's invocation name.
std::string UsageText(const std::string& program);

}  // namespace zekra
