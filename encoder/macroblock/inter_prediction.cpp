// The encoder's prediction of a P-picture macroblock: the shared prediction routines with the
// macroblock's vector, and the error against the source.
#include "encoder/macroblock/inter_prediction.h"

#include "codec/prediction.h"

namespace qorv::encoder {

// Forms a macroblock's motion-compensated prediction and then, in the same 384-sample buffer,
// either the error against the source or the sum with a residual. Luminance fills samples 0..255,
// and the two chrominance blocks start at 256 and 320. The other two routines both call
// PredictInterMacroblock first and overwrite its output.
void PredictInterMacroblock(const codec::PictureGeometry& geometry, const codec::MotionVector& v,
                            const InterReference& reference, int x, int y, codec::MacroblockSamples& prediction,
                            std::FILE* err) {
  PredictLuma(v, geometry.pels, x, y, reference.interpolated, prediction.data());
  int cvx = 0;
  int cvy = 0;
  // The vector computed here only decides whether to warn; PredictChroma takes `v` itself.
  if (!ChromaVector(v, &cvx, &cvy)) std::fprintf(err, "Illegal Mode in Predict_MB (pred.c)\n");
  PredictChroma(geometry, v, x, y, *reference.picture, prediction);
}

void Predict_MB(const codec::PictureGeometry& geometry, const codec::MotionVector& v, const codec::Image& source,
                const InterReference& reference, int x, int y, codec::MacroblockSamples& error, std::FILE* err) {
  PredictInterMacroblock(geometry, v, reference, x, y, error, err);
  const int pels = geometry.pels;
  // The buffer still holds the prediction, and each sample is read before its difference replaces
  // it: source 120 over prediction 100 leaves 20.
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k) error[r * 16 + k] = source.lum[(y + r) * pels + x + k] - error[r * 16 + k];
  const int cx = x / 2;
  const int cy = y / 2;
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < 8; ++k) {
      const int at = (cy + r) * geometry.chroma_pels + cx + k;
      error[256 + r * 8 + k] = source.cr[at] - error[256 + r * 8 + k];
      error[320 + r * 8 + k] = source.cb[at] - error[320 + r * 8 + k];
    }
  }
}

void ReconstructInterMacroblock(const codec::PictureGeometry& geometry, const codec::MotionVector& v,
                                const InterReference& reference, const codec::MacroblockSamples& residual, int x, int y,
                                codec::MacroblockSamples& out, std::FILE* err) {
  PredictInterMacroblock(geometry, v, reference, x, y, out, err);
  // The sums are not clipped: 250 plus a residual of 10 gives 260, so a caller needing 0..255 must
  // clip.
  for (int i = 0; i < 384; ++i) out[i] += residual[i];
}

}  // namespace qorv::encoder
