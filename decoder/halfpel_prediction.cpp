#include "decoder/halfpel_prediction.h"

#include <algorithm>

namespace qorvdec {

namespace {

// Positions of the 16 samples and their right (or lower) neighbours, held inside the picture;
// vectors the decoder accepts never need it but a bound costs nothing here.
void Positions(int first, int size, int at[17]) {
  for (int i = 0; i < 17; ++i) at[i] = std::clamp(first + i, 0, size - 1);
}

}  // namespace

void PredictLumaBlock(const std::uint8_t* lum, int pels, int lines, int x, int y, int half_x, int half_y,
                      std::int32_t prediction[256]) {
  int xs[17];
  int ys[17];
  Positions(x, pels, xs);
  Positions(y, lines, ys);
  for (int r = 0; r < 16; ++r) {
    const std::uint8_t* line = lum + static_cast<std::size_t>(ys[r]) * pels;
    const std::uint8_t* below = lum + static_cast<std::size_t>(ys[r + 1]) * pels;
    std::int32_t* out = prediction + 16 * r;
    if (half_x && half_y) {
      for (int k = 0; k < 16; ++k) out[k] = (line[xs[k]] + line[xs[k + 1]] + below[xs[k]] + below[xs[k + 1]] + 2) >> 2;
    } else if (half_x) {
      for (int k = 0; k < 16; ++k) out[k] = (line[xs[k]] + line[xs[k + 1]] + 1) >> 1;
    } else if (half_y) {
      for (int k = 0; k < 16; ++k) out[k] = (line[xs[k]] + below[xs[k]] + 1) >> 1;
    } else {
      for (int k = 0; k < 16; ++k) out[k] = line[xs[k]];
    }
  }
}

}  // namespace qorvdec
