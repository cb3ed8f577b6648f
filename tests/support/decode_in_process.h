// qorvdec run in this process with a command line (without the program name).
#pragma once

#include <string>
#include <vector>

#include "decoder/driver/decoder_run.h"

namespace qorv_test {

inline int DecodeInProcess(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"qorvdec"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return qorvdec::RunDecoder(static_cast<int>(argv.size()), argv.data());
}

}  // namespace qorv_test
