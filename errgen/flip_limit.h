// Turns the error rate into a bound on the raw draw, so the block path compares integers
// instead of scaling every draw.
#pragma once

#include <cstdint>

namespace zekra {

// The number L such that ScaleDraw(raw) < ber exactly when raw < L, for every raw draw
// 0 <= raw <= RANDOM_MODULUS. 0 means no bit is ever hit, above RANDOM_MODULUS every bit is.
int64_t FlipLimit(double ber);

}  // namespace zekra
