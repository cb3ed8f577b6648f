// The whole program: arguments, streams, the transfer, messages and the exit status.
#pragma once

namespace zekra {

int RunZekra(int argc, const char* const* argv);

}  // namespace zekra
