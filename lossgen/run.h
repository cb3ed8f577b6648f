// The whole program: options, files, the transfer, messages and the exit status.
#pragma once

namespace volmar {

constexpr int EXIT_FAILED = -1;  // seen as 255 by a shell
constexpr int EXIT_DONE = 0;

int RunVolmar(int argc, const char* const* argv);

}  // namespace volmar
