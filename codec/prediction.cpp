// Motion-compensated prediction of one macroblock from the reference: luminance from the
// interpolated plane or straight from the reference, chrominance by bilinear averaging with
// the derived chroma vector.
#include "codec/prediction.h"

#include <algorithm>

#include "codec/kernels.h"


namespace qorv::codec {

namespace {

// A size x size block with the half-pel averages of H.263; `rounding` 1 rounds them down.
template <int SIZE>
void PredictBlock(const std::uint8_t* first, int stride, int half_x, int half_y, int rounding, std::int32_t* out) {
  for (int r = 0; r < SIZE; ++r) {
    const std::uint8_t* p = first + static_cast<std::ptrdiff_t>(r) * stride;
    // Without a vertical half offset this stays on the current line, so no pointer is formed to a
    // line below the block that the plane may not have.
    const std::uint8_t* below = p + (half_y ? stride : 0);
    for (int k = 0; k < SIZE; ++k) {
      int value;
      // With rounding 0 the bias of 2 rounds halves up, with rounding 1 they go down. Samples 11,
      // 11, 12, 12 sum to 46, which gives 48 >> 2 = 12 or 47 >> 2 = 11. This case reads one column
      // and one line beyond the block.
      if (half_x && half_y)
        value = (p[k] + p[k + 1] + below[k] + below[k + 1] + 2 - rounding) >> 2;
      else if (half_x)
        value = (p[k] + p[k + 1] + 1 - rounding) >> 1;
      else if (half_y)
        value = (p[k] + below[k] + 1 - rounding) >> 1;
      else
        value = p[k];
      out[r * SIZE + k] = value;
    }
  }
}

}  // namespace

void PredictLumaBlockPlain(const std::uint8_t* first, int stride, int half_x, int half_y, int rounding,
                           std::int32_t prediction[256]) {
  PredictBlock<16>(first, stride, half_x, half_y, rounding, prediction);
}

void PredictChromaBlockPlain(const std::uint8_t* first, int stride, int half_x, int half_y, int rounding,
                             std::int32_t prediction[64]) {
  PredictBlock<8>(first, stride, half_x, half_y, rounding, prediction);
}

// The interpolated plane has two entries per pel in each direction, so a full-pel position doubles
// and the half offset adds one. With x = 16, dx = -3 and half_dx = 1 the column is 2 * 13 + 1 =
// 27, meaning 13.5 pels. Nothing is clamped, so the vector must keep the block inside the plane.
void PredictLuma(const MotionVector& v, int pels, int x, int y, const std::uint8_t* interpolated,
                 std::int32_t prediction[256]) {
  const int stride = 2 * pels;
  const std::uint8_t* first =
      interpolated + (2 * (y + v.dy) + v.half_dy) * stride + 2 * (x + v.dx) + v.half_dx;
  ActivePredictionKernels().predict_luma(first, stride, prediction);
}

void PredictLumaPlain(const std::uint8_t* first, int stride, std::int32_t prediction[256]) {
  // Stepping by two in both directions keeps neighbouring predictions a full pel apart, all at the
  // same half-pel phase as `first`.
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k) prediction[r * 16 + k] = first[2 * r * stride + 2 * k];
}

void SubtractPredictionPlain(const std::uint8_t* lum, int pels, const std::uint8_t* cr, const std::uint8_t* cb,
                             int chroma_pels, const MacroblockSamples& prediction, MacroblockSamples& error) {
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k)
      error[r * 16 + k] = lum[static_cast<std::ptrdiff_t>(r) * pels + k] - prediction[r * 16 + k];
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < 8; ++k) {
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(r) * chroma_pels + k;
      // The literals 256 and 320 are the Cr and Cb offsets of the macroblock layout and must stay
      // equal to CR_OFFSET and CB_OFFSET.
      error[256 + r * 8 + k] = cr[at] - prediction[256 + r * 8 + k];
      error[320 + r * 8 + k] = cb[at] - prediction[320 + r * 8 + k];
    }
  }
}

void SubtractPrediction(const PictureGeometry& size, const Image& source, int x, int y,
                        const MacroblockSamples& prediction, MacroblockSamples& error) {
  // x and y are luminance coordinates. For a macroblock corner they are multiples of 16, so
  // halving them is exact.
  const int chroma_at = (y / 2) * size.chroma_pels + x / 2;
  ActivePredictionKernels().subtract_prediction(source.lum.data() + y * size.pels + x, size.pels,
                                                source.cr.data() + chroma_at, source.cb.data() + chroma_at,
                                                size.chroma_pels, prediction, error);
}

// The components are first joined into luminance half-pels, then converted. dx = 1 with half_dx =
// 1 gives 3, which is 0.75 of a chroma sample, and ChromaComponent turns it into 1, a half sample.
bool ChromaVector(const MotionVector& v, int* cvx, int* cvy) {
  if (v.type != INTER && v.type != INTER_Q) {
    *cvx = 0;
    *cvy = 0;
    return false;
  }
  *cvx = ChromaComponent(2 * v.dx + v.half_dx);
  *cvy = ChromaComponent(2 * v.dy + v.half_dy);
  return true;
}

void PredictChroma(const PictureGeometry& size, const MotionVector& v, int x, int y, const Image& reference,
                   MacroblockSamples& samples, int rounding) {
  int cvx = 0;
  int cvy = 0;
  // The result can be ignored because the outputs are set to zero for the other types as well.
  ChromaVector(v, &cvx, &cvy);
  // The shift rounds towards minus infinity and the low bit holds the remaining half, so the two
  // always add up to the vector. For cvx = -3 the full part is -2 and the half offset 1, together
  // -1.5.
  const int cx = x / 2 + (cvx >> 1);
  const int cy = y / 2 + (cvy >> 1);
  const int stride = size.chroma_pels;
  // Unlike PredictLumaBlock, this path has no fallback for positions outside the picture, so the
  // vector must keep the 8x8 block and its half-sample neighbours inside the chroma planes.
  const std::size_t at = static_cast<std::size_t>(cy) * stride + cx;
  const auto predict = ActivePredictionKernels().predict_chroma_block;
  predict(reference.cr.data() + at, stride, cvx & 1, cvy & 1, rounding, samples.data() + 256);
  predict(reference.cb.data() + at, stride, cvx & 1, cvy & 1, rounding, samples.data() + 320);
}

namespace {

// Positions of the 16 samples and their right (or lower) neighbours, held inside the picture,
// for a block that reaches outside it (no vector the decoder accepts does).
void Positions(int first, int size, int at[17]) {
  // Clamping repeats the edge sample. first = -2 yields 0, 0, 0, 1, 2 and so on, and past the far
  // edge every index stays at size - 1.
  for (int i = 0; i < 17; ++i) at[i] = std::clamp(first + i, 0, size - 1);
}

}  // namespace

void PredictLumaBlock(const std::uint8_t* lum, int pels, int lines, int x, int y, int half_x, int half_y,
                      std::int32_t prediction[256], int rounding) {
  // The kernels read without bounds checks, so the last sample and its half-pel neighbour must
  // both fit. At 176 pels, x = 160 passes with half_x 0, since 175 < 176, but fails with half_x 1.
  if (x >= 0 && y >= 0 && x + 15 + half_x < pels && y + 15 + half_y < lines) {
    ActivePredictionKernels().predict_luma_block(lum + static_cast<std::size_t>(y) * pels + x, pels, half_x, half_y,
                                                 rounding, prediction);
    return;
  }
  int xs[17];
  int ys[17];
  Positions(x, pels, xs);
  Positions(y, lines, ys);
  for (int r = 0; r < 16; ++r) {
    const std::uint8_t* line = lum + static_cast<std::size_t>(ys[r]) * pels;
    // Index r + 1 reaches 16, hence the 17th position. Beyond the bottom edge both pointers name
    // the same line, so the vertical average returns the edge sample itself.
    const std::uint8_t* below = lum + static_cast<std::size_t>(ys[r + 1]) * pels;
    std::int32_t* out = prediction + 16 * r;
    if (half_x && half_y) {
      // These averages must stay identical to those of PredictBlock, or a block would change its
      // values depending on which path it takes.
      for (int k = 0; k < 16; ++k) out[k] = (line[xs[k]] + line[xs[k + 1]] + below[xs[k]] + below[xs[k + 1]] + 2 - rounding) >> 2;
    } else if (half_x) {
      for (int k = 0; k < 16; ++k) out[k] = (line[xs[k]] + line[xs[k + 1]] + 1 - rounding) >> 1;
    } else if (half_y) {
      for (int k = 0; k < 16; ++k) out[k] = (line[xs[k]] + below[xs[k]] + 1 - rounding) >> 1;
    } else {
      for (int k = 0; k < 16; ++k) out[k] = line[xs[k]];
    }
  }
}

}  // namespace qorv::codec
