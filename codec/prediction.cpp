// Motion-compensated prediction of one macroblock from the reference: luminance from the
// interpolated plane, chrominance by bilinear averaging with the derived chroma vector.
#include "codec/prediction.h"

#include <cstdio>

#include "codec/kernels.h"
#include "codec/vector_field.h"
#include "encoder/common/coder_state.h"

namespace qorv {

namespace {

// Luminance half-pel units to chrominance half-sample units: quarter and three-quarter
// positions become half positions.
int ChromaComponent(int v) {
  if (v % 4 == 0) return v >> 1;
  return (v >> 1) | 1;
}

void PredictChromaPlane(const std::uint8_t* plane, int cx, int cy, int fx, int fy,
                        std::int32_t* out) {
  const int stride = settings.chroma_pels;
  for (int r = 0; r < 8; ++r) {
    const std::uint8_t* p = plane + (cy + r) * stride + cx;
    const std::uint8_t* below = p + (fy ? stride : 0);
    for (int k = 0; k < 8; ++k) {
      int value;
      if (fx && fy)
        value = (p[k] + p[k + 1] + below[k] + below[k + 1] + 2) >> 2;
      else if (fx)
        value = (p[k] + p[k + 1] + 1) >> 1;
      else if (fy)
        value = (p[k] + below[k] + 1) >> 1;
      else
        value = p[k];
      out[r * 8 + k] = value;
    }
  }
}

}  // namespace

void PredictLuma(int x, int y, const std::uint8_t* interpolated, std::int32_t prediction[256]) {
  const MotionVector& v = vector_field.At(y / 16 + 1, x / 16 + 1);
  const int stride = 2 * settings.pels;
  const std::uint8_t* first =
      interpolated + (2 * (y + v.dy) + v.half_dy) * stride + 2 * (x + v.dx) + v.half_dx;
  ActivePredictionKernels().predict_luma(first, stride, prediction);
}

void PredictLumaPlain(const std::uint8_t* first, int stride, std::int32_t prediction[256]) {
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k) prediction[r * 16 + k] = first[2 * r * stride + 2 * k];
}

void ChromaVector(int field_column, int field_row, int* cvx, int* cvy) {
  const MotionVector& v = vector_field.At(field_row, field_column);
  if (v.type != INTER && v.type != INTER_Q) {
    std::fprintf(stderr, "Illegal Mode in Predict_MB (pred.c)\n");
    *cvx = 0;
    *cvy = 0;
    return;
  }
  *cvx = ChromaComponent(2 * v.dx + v.half_dx);
  *cvy = ChromaComponent(2 * v.dy + v.half_dy);
}

void PredictChroma(int x, int y, const Image& reference, MacroblockSamples& samples) {
  int cvx = 0;
  int cvy = 0;
  ChromaVector(x / 16 + 1, y / 16 + 1, &cvx, &cvy);
  const int cx = x / 2 + (cvx >> 1);
  const int cy = y / 2 + (cvy >> 1);
  PredictChromaPlane(reference.cr.data(), cx, cy, cvx & 1, cvy & 1, samples.data() + 256);
  PredictChromaPlane(reference.cb.data(), cx, cy, cvx & 1, cvy & 1, samples.data() + 320);
}

void Predict_MB(const Image& source, const Image& reference, const std::uint8_t* interpolated,
                int x, int y, MacroblockSamples& error) {
  PredictLuma(x, y, interpolated, error.data());
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k)
      error[r * 16 + k] = source.lum[(y + r) * settings.pels + x + k] - error[r * 16 + k];
  PredictChroma(x, y, reference, error);
  const int cx = x / 2;
  const int cy = y / 2;
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < 8; ++k) {
      const int at = (cy + r) * settings.chroma_pels + cx + k;
      error[256 + r * 8 + k] = source.cr[at] - error[256 + r * 8 + k];
      error[320 + r * 8 + k] = source.cb[at] - error[320 + r * 8 + k];
    }
  }
}

void ReconstructInterMacroblock(const Image& reference, const std::uint8_t* interpolated,
                                const MacroblockSamples& residual, int x, int y,
                                MacroblockSamples& out) {
  PredictLuma(x, y, interpolated, out.data());
  PredictChroma(x, y, reference, out);
  for (int i = 0; i < 384; ++i) out[i] += residual[i];
}

void PredictInterMacroblock(const Image& reference, const std::uint8_t* interpolated, int x, int y,
                            MacroblockSamples& prediction) {
  PredictLuma(x, y, interpolated, prediction.data());
  PredictChroma(x, y, reference, prediction);
}

void SubtractPredictionPlain(const std::uint8_t* lum, int pels, const std::uint8_t* cr, const std::uint8_t* cb,
                             int chroma_pels, const MacroblockSamples& prediction, MacroblockSamples& error) {
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k)
      error[r * 16 + k] = lum[static_cast<std::ptrdiff_t>(r) * pels + k] - prediction[r * 16 + k];
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < 8; ++k) {
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(r) * chroma_pels + k;
      error[256 + r * 8 + k] = cr[at] - prediction[256 + r * 8 + k];
      error[320 + r * 8 + k] = cb[at] - prediction[320 + r * 8 + k];
    }
  }
}

void SubtractPrediction(const Image& source, int x, int y, const MacroblockSamples& prediction,
                        MacroblockSamples& error) {
  const int chroma_at = (y / 2) * settings.chroma_pels + x / 2;
  ActivePredictionKernels().subtract_prediction(source.lum.data() + y * settings.pels + x, settings.pels,
                                                source.cr.data() + chroma_at, source.cb.data() + chroma_at,
                                                settings.chroma_pels, prediction, error);
}

}  // namespace qorv
