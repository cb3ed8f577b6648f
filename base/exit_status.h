// The exit statuses of the kit's console programs.
#pragma once

namespace qorv {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_FAILED = -1;  // seen as 255 by a shell

}  // namespace qorv
