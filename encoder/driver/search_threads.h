// The thread count of the motion search, from the environment variable QORV_THREADS.
#pragma once

#include <string>

namespace qorv::encoder::driver {

constexpr int MAX_SEARCH_THREADS = 64;

// Unset or empty: 1. A whole number 1..MAX_SEARCH_THREADS is taken as it is; anything else
// gives 1 and an error line in `message` (the run goes on).
int ChooseSearchThreads(const char* requested, std::string& message);

}  // namespace qorv::encoder::driver
