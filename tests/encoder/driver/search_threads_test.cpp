// QORV_THREADS: accepted counts, and the refusals that leave one thread with a message.
#include "encoder/driver/search_threads.h"

#include <gtest/gtest.h>

#include <string>

namespace qorv::encoder::driver {
namespace {

TEST(SearchThreads, ReadsWholeNumbersInRangeAndRefusesTheRest) {
  struct Case {
    const char* value;
    int threads;
    bool refused;
  };
  // Unset and empty both mean one thread without complaint. 64 is the last accepted count and 65
  // the first one refused; the twenty-digit value exceeds even a 64-bit integer, so overflow has
  // to be refused, not wrapped.
  const Case cases[] = {{nullptr, 1, false}, {"", 1, false},    {"1", 1, false},   {"4", 4, false},
                        {"64", 64, false},   {"0", 1, true},    {"65", 1, true},   {"-2", 1, true},
                        {"4x", 1, true},     {" 4", 1, true},   {"abc", 1, true},  {"99999999999999999999", 1, true}};
  for (const Case& c : cases) {
    // Starts non-empty, so an accepted value passes only if the call clears it.
    std::string message = "left over";
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    EXPECT_EQ(ChooseSearchThreads(c.value, message), c.threads);
    if (c.refused)
      EXPECT_EQ(message, std::string("Error: QORV_THREADS=") + c.value + " is not a whole number from 1 to 64; using 1");
    else
      EXPECT_EQ(message, "");
  }
}

}  // namespace
}  // namespace qorv::encoder::driver
