// The whole program: arguments, streams, the transfer, messages and the exit status.
#pragma once

namespace zekra {

constexpr int EXIT_FAILED = -1;  // seen as 255 by a shell
constexpr int EXIT_DONE = 0;

int RunZekra(int argc, const char* const* argv);

}  // namespace zekra
