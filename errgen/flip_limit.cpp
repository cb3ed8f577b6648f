#include "errgen/flip_limit.h"

#include "errgen/uniform_random.h"

namespace zekra {

int64_t FlipLimit(double ber) {
  // ScaleDraw is non-decreasing in raw, so the hits form a prefix of the raw values;
  // search for its end with the very comparison the plain path makes.
  int64_t low = 0;                                      // every raw below low is a hit
  int64_t high = static_cast<int64_t>(RANDOM_MODULUS) + 1;  // every raw at or above high is not
  while (low < high) {
    const int64_t middle = low + (high - low) / 2;
    if (ScaleDraw(static_cast<int32_t>(middle)) < ber) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace zekra
