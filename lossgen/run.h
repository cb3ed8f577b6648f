// The whole program: options, files, the transfer, messages and the exit status (zekra's).
#pragma once

#include "errgen/run.h"

namespace volmar {

using zekra::EXIT_DONE;
using zekra::EXIT_FAILED;

int RunVolmar(int argc, const char* const* argv);

}  // namespace volmar
