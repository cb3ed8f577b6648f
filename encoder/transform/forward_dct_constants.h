// Multipliers of the forward DCT butterfly: single-precision values of fixed decimals, shared by
// its plain and SIMD paths.
#pragma once

namespace qorv::encoder::forward_dct {

constexpr float C0 = 0.7071068f;
constexpr float C1 = 0.4903926f;
constexpr float C2 = 0.4619398f;
constexpr float C3 = 0.4157348f;
constexpr float C4 = 0.3535534f;
constexpr float C5 = 0.2777851f;
constexpr float C6 = 0.1913417f;
constexpr float C7 = 0.0975452f;

}  // namespace qorv::encoder::forward_dct
