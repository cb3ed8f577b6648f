// The exit statuses of the kit's console programs.
#pragma once

namespace qorv::base {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_FAILED = 255;  // as a shell shows it (the older -1 of main gives the same)

}  // namespace qorv::base
