// The encoder's prediction of a P-picture macroblock: the shared prediction routines over the
// picture's vector field, and the error against the source.
#include "encoder/macroblock/inter_prediction.h"

#include <cstdio>

#include "codec/prediction.h"

namespace qorv {

namespace {

// Luminance and chrominance prediction with the macroblock's vector.
void PredictSamples(EncoderContext& e, const Image& reference, const std::uint8_t* interpolated, int x, int y,
                    MacroblockSamples& samples) {
  const MotionVector& v = e.picture.vectors.At(y / 16 + 1, x / 16 + 1);
  PredictLuma(v, e.settings.pels, x, y, interpolated, samples.data());
  int cvx = 0;
  int cvy = 0;
  if (!ChromaVector(v, &cvx, &cvy)) std::fprintf(e.err, "Illegal Mode in Predict_MB (pred.c)\n");
  PredictChroma(e.settings.geometry(), v, x, y, reference, samples);
}

}  // namespace

void Predict_MB(EncoderContext& e, const Image& source, const Image& reference, const std::uint8_t* interpolated,
                int x, int y, MacroblockSamples& error) {
  PredictSamples(e, reference, interpolated, x, y, error);
  const int pels = e.settings.pels;
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k) error[r * 16 + k] = source.lum[(y + r) * pels + x + k] - error[r * 16 + k];
  const int cx = x / 2;
  const int cy = y / 2;
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < 8; ++k) {
      const int at = (cy + r) * e.settings.chroma_pels + cx + k;
      error[256 + r * 8 + k] = source.cr[at] - error[256 + r * 8 + k];
      error[320 + r * 8 + k] = source.cb[at] - error[320 + r * 8 + k];
    }
  }
}

void ReconstructInterMacroblock(EncoderContext& e, const Image& reference, const std::uint8_t* interpolated,
                                const MacroblockSamples& residual, int x, int y, MacroblockSamples& out) {
  PredictSamples(e, reference, interpolated, x, y, out);
  for (int i = 0; i < 384; ++i) out[i] += residual[i];
}

void PredictInterMacroblock(EncoderContext& e, const Image& reference, const std::uint8_t* interpolated, int x, int y,
                            MacroblockSamples& prediction) {
  PredictSamples(e, reference, interpolated, x, y, prediction);
}

}  // namespace qorv
