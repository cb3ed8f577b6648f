// Sets the encoder up in this process as the command line "qorv -i <input> <options>" does.
#pragma once

#include <string>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "encoder/driver/command_line.h"

namespace qorv_test {

inline void SetUpEncoder(qorv::EncoderContext& e, const std::string& input, const std::vector<std::string>& options) {
  std::vector<std::string> args = {"qorv", "-i", input};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  qorv::InitializeCoder(e);
  qorv::ParseCommandLine(e, static_cast<int>(argv.size()), argv.data());
}

}  // namespace qorv_test
