// A context set up in this process as the command line "qorv -i <input> <options>" sets one up.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "encoder/driver/command_line.h"

namespace qorv_test {

inline std::unique_ptr<qorv::encoder::EncoderContext> EncoderFor(const std::string& input,
                                                                 const std::vector<std::string>& options) {
  std::vector<std::string> args = {"qorv", "-i", input};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  qorv::encoder::driver::RunStart start;
  qorv::encoder::driver::InitializeCoder(start);
  qorv::encoder::driver::ParseCommandLine(start, static_cast<int>(argv.size()), argv.data());
  auto e = std::make_unique<qorv::encoder::EncoderContext>(start.settings);
  qorv::encoder::driver::StartContext(*e, std::move(start));
  return e;
}

}  // namespace qorv_test
