// The whole program: options, files, the transfer, messages and the exit status.
#pragma once

#include "base/exit_status.h"

namespace volmar {

int RunVolmar(int argc, const char* const* argv);

}  // namespace volmar
