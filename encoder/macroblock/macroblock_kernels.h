// Plain and SSE2 paths of the coded block pattern; each pair gives the same results.
#pragma once

#include <cstdint>

#include "codec/types.h"

namespace qorv {

int ComputeCbpPlain(const MacroblockCoefficients& levels, int type);
int ComputeCbpSse2(const MacroblockCoefficients& levels, int type);

}  // namespace qorv
