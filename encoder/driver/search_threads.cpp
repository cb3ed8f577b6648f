/*
 * Turns the text of a thread-count setting into a usable number, falling back to 1.
 */
#include "encoder/driver/search_threads.h"

namespace qorv::encoder::driver {

int ChooseSearchThreads(const char* requested, std::string& message) {
  message.clear();
  if (requested == nullptr || *requested == '\0') return 1;
  int threads = 0;
  const char* c = requested;
  // Stopping once the value passes the maximum keeps long digit strings from overflowing: "9999"
  // stops at 99, and the digits left over fail the next test.
  for (; *c >= '0' && *c <= '9' && threads <= MAX_SEARCH_THREADS; ++c) threads = 10 * threads + (*c - '0');
  if (*c != '\0' || threads < 1 || threads > MAX_SEARCH_THREADS) {
    message = std::string("Error: QORV_THREADS=") + requested + " is not a whole number from 1 to " +
              std::to_string(MAX_SEARCH_THREADS) + "; using 1";
    return 1;
  }
  return threads;
}

}  // namespace qorv::encoder::driver
