// The inverse DCT's cosines are typed in as data; they must be, bit for bit, what the formula
// gives at run time, since encoder and decoder reconstruct from them.
#include <gtest/gtest.h>

#include <cmath>

#include "codec/inverse_transform.h"

namespace qorv::codec {
namespace {

TEST(InverseDctTable, EqualsTheFormulaBitForBit) {
  // Read through volatile so the compiler cannot fold the formula at build time.
  volatile double pi_over_8 = 0.39269908169872414;
  volatile double eighth = 0.125;
  for (int t = 0; t < 8; ++t) EXPECT_EQ(INVERSE_DCT_TABLE.c[0][t], std::sqrt(eighth)) << "t " << t;
  for (int f = 1; f < 8; ++f)
    for (int t = 0; t < 8; ++t)
      EXPECT_EQ(INVERSE_DCT_TABLE.c[f][t], 0.5 * std::cos(((t + 0.5) * f) * pi_over_8)) << "f " << f << " t " << t;
}

}  // namespace
}  // namespace qorv::codec
