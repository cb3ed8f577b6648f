// Accumulation orders of the inverse DCT's two passes, shared by its plain and sparse paths.
#pragma once

namespace qorv::codec::inverse_dct {

constexpr int ROW_ORDER[8] = {4, 5, 6, 7, 1, 0, 2, 3};
constexpr int COLUMN_ORDER[8] = {0, 2, 3, 1, 5, 4, 7, 6};

}  // namespace qorv::codec::inverse_dct
