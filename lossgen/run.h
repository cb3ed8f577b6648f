// The whole program: options, files, the transfer, messages and the exit status.
#pragma once

#include "base/exit_status.h"

namespace volmar {

using qorv::base::EXIT_DONE;
using qorv::base::EXIT_FAILED;

int RunVolmar(int argc, const char* const* argv);

}  // namespace volmar
