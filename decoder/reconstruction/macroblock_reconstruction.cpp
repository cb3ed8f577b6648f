/*
 * Turns one macroblock's decoded data into picture samples by copying, by intra decoding, or by
 * motion-compensated prediction plus residual. For a predicted macroblock SetMacroblockVector must
 * run before ReconstructMacroblock, because the vector travels through the shared vector field,
 * where the prediction of other macroblocks' vectors also reads it. PredictWithVector, AddResidual
 * and StoreSamples offer the same steps singly for a vector the caller supplies.
 */
#include "decoder/reconstruction/macroblock_reconstruction.h"

#include <algorithm>
#include <cstring>

#include "codec/inverse_transform.h"
#include "codec/macroblock_layout.h"
#include "codec/prediction.h"
#include "codec/vector_field.h"

namespace qorv::decoder {

namespace {

constexpr std::uint8_t GREY = 128;

// Differences and vectors live in -32..31 half-pel units.
int Fold(int v) {
  // One wrap is enough for sums from -96 to 95, which covers two values in range: 30 + 5 = 35
  // becomes -29.
  if (v < -32) return v + 64;
  if (v > 31) return v - 64;
  return v;
}

codec::MotionVector FromHalfPel(int vx, int vy, int type) {
  codec::MotionVector v;
  // Flooring keeps the half flag at 0 or 1 for negative vectors too: -3 gives dx -2 and half_dx 1,
  // that is -1.5 pels.
  v.dx = vx >> 1;  // arithmetic shift: floor
  v.half_dx = vx - 2 * v.dx;
  v.dy = vy >> 1;
  v.half_dy = vy - 2 * v.dy;
  v.type = type;
  return v;
}

// The luminance and chrominance areas the prediction reads lie inside the reference.
bool InsidePicture(const codec::PictureGeometry& g, int x, int y, int vx, int vy) {
  const int hx = 2 * x + vx;
  const int hy = 2 * y + vy;
  if (hx < 0 || hy < 0 || hx + 30 > 2 * g.pels - 1 || hy + 30 > 2 * g.lines - 1) return false;
  // The chrominance vector is derived separately, so its 8 by 8 area gets its own test; an odd
  // component interpolates and needs a ninth sample in that direction.
  const int cvx = codec::ChromaComponent(vx);
  const int cvy = codec::ChromaComponent(vy);
  const int cx = x / 2 + (cvx >> 1);
  const int cy = y / 2 + (cvy >> 1);
  return cx >= 0 && cy >= 0 && cx + 7 + (cvx & 1) < g.chroma_pels && cy + 7 + (cvy & 1) < g.chroma_lines;
}

}  // namespace

bool SetMacroblockVector(const PredictionSource& source, const codec::NeighbourFlags& neighbours, int column, int row,
                         bool reversible, const MacroblockData& mb) {
  const codec::PictureGeometry& geometry = source.geometry;
  codec::MotionVector& entry = source.vectors->At(row + 1, column + 1);
  if (!HasVector(mb)) {
    // The entry is written even without a vector, so that vector prediction does not read what the
    // field held before; a skipped macroblock counts as INTER whatever its type says.
    entry = FromHalfPel(0, 0, mb.skipped ? codec::INTER : mb.type);
    return true;
  }
  int px = 0;
  int py = 0;
  // With reversible set, px and py stay 0 and the difference is the vector itself; otherwise the
  // neighbours' entries must already be set.
  if (!reversible) codec::PredictVector(*source.vectors, neighbours, column + 1, row + 1, &px, &py);
  const int vx = Fold(px + mb.mvd_x);
  const int vy = Fold(py + mb.mvd_y);
  if (!InsidePicture(geometry, 16 * column, 16 * row, vx, vy)) {
    // A vector pointing outside is replaced by zero before failure is reported, so later
    // predictions do not build on it.
    entry = FromHalfPel(0, 0, codec::INTER);
    return false;
  }
  entry = FromHalfPel(vx, vy, mb.type);
  return true;
}

// Inverse quantizer and transform of the coded blocks only; a block without levels adds
// nothing, which is what the whole-macroblock path computes for it.
void AddResidual(const MacroblockData& mb, int qp, codec::MacroblockSamples& samples) {
  std::int32_t block[64];
  for (int b = 0; b < 6; ++b) {
    // Bit 5 of cbp belongs to block 0 and bit 0 to block 5: cbp 33 adds blocks 0 and 5 only.
    if (((mb.cbp >> (5 - b)) & 1) == 0) continue;
    codec::DecodeBlock(mb.levels.data() + 64 * b, qp, mb.type, block);
    codec::AddBlock(block, b, samples);
  }
}

namespace {

void PredictMacroblock(const PredictionSource& source, int column, int row, const codec::MotionVector& v,
                       codec::MacroblockSamples& samples) {
  const codec::PictureGeometry& g = source.geometry;
  codec::PredictLumaBlock(source.reference->lum.data(), g.pels, g.lines, 16 * column + v.dx, 16 * row + v.dy,
                         v.half_dx, v.half_dy, samples.data(), source.rounding);
  codec::PredictChroma(g, v, 16 * column, 16 * row, *source.reference, samples, source.rounding);
}

}  // namespace

void ReconstructMacroblock(const PredictionSource& source, int column, int row, int qp, const MacroblockData& mb,
                           codec::Image& picture) {
  const codec::PictureGeometry& g = source.geometry;
  // The copy ignores the vector entry and accepts a null reference; the prediction below needs a
  // reference picture.
  if (mb.skipped) {
    CopyMacroblock(g, source.reference, column, row, picture);
    return;
  }
  codec::MacroblockSamples samples;
  if (IsIntraType(mb.type)) {
    codec::DecodeMacroblock(mb.levels, qp, mb.type, samples);
  } else {
    PredictMacroblock(source, column, row, source.vectors->At(row + 1, column + 1), samples);
    // When the blocks are not known, the prediction is stored without a residual.
    if (mb.cbp != 0 && mb.blocks_known) AddResidual(mb, qp, samples);
  }
  StoreSamples(g, column, row, samples, picture);
}

bool PredictWithVector(const PredictionSource& source, int column, int row, int vx, int vy,
                       codec::MacroblockSamples& samples) {
  const codec::PictureGeometry& g = source.geometry;
  // The vector is taken as it is, neither folded nor predicted. On false the field and samples are
  // untouched; on success the entry is overwritten, so after several trials the field holds the
  // last vector that fitted.
  if (!InsidePicture(g, 16 * column, 16 * row, vx, vy)) return false;
  codec::MotionVector& entry = source.vectors->At(row + 1, column + 1);
  entry = FromHalfPel(vx, vy, codec::INTER);
  PredictMacroblock(source, column, row, entry, samples);
  return true;
}

void StoreSamples(const codec::PictureGeometry& geometry, int column, int row, const codec::MacroblockSamples& samples,
                  codec::Image& picture) {
  codec::StoreClippedMacroblock(geometry, column, row, samples, picture);
}

void CopyMacroblock(const codec::PictureGeometry& s, const codec::Image* reference, int column, int row,
                    codec::Image& picture) {
  // Pointers and line lengths held in locals: byte stores may alias the vectors' pointers and
  // the geometry, which the compiler would otherwise load again after every line.
  const std::ptrdiff_t pels = s.pels;
  const std::ptrdiff_t chroma_pels = s.chroma_pels;
  // With 176 pels per line, column 2 of row 1 starts at 16 * 176 + 32 = 2848.
  const std::size_t lum_at = static_cast<std::size_t>(16 * row) * s.pels + 16 * column;
  const std::size_t chroma_at = static_cast<std::size_t>(8 * row) * s.chroma_pels + 8 * column;
  std::uint8_t* lum = picture.lum.data() + lum_at;
  std::uint8_t* cb = picture.cb.data() + chroma_at;
  std::uint8_t* cr = picture.cr.data() + chroma_at;
  if (reference == nullptr) {
    for (int r = 0; r < 16; ++r, lum += pels) std::memset(lum, GREY, 16);
    for (int r = 0; r < 8; ++r, cb += chroma_pels, cr += chroma_pels) {
      std::memset(cb, GREY, 8);
      std::memset(cr, GREY, 8);
    }
    return;
  }
  // Fixed-size copies, which the compiler turns into single loads and stores.
  const std::uint8_t* from_lum = reference->lum.data() + lum_at;
  const std::uint8_t* from_cb = reference->cb.data() + chroma_at;
  const std::uint8_t* from_cr = reference->cr.data() + chroma_at;
  // memcpy does not allow overlap, so the reference and the picture must be different images.
  for (int r = 0; r < 16; ++r, lum += pels, from_lum += pels) std::memcpy(lum, from_lum, 16);
  for (int r = 0; r < 8; ++r, cb += chroma_pels, cr += chroma_pels, from_cb += chroma_pels, from_cr += chroma_pels) {
    std::memcpy(cb, from_cb, 8);
    std::memcpy(cr, from_cr, 8);
  }
}

void ConcealMacroblock(const codec::PictureGeometry& s, codec::VectorField& vectors, const codec::Image* reference,
                       int column, int row, codec::Image& picture) {
  // The zero vector matches the copy that follows and replaces any earlier entry, which vector
  // prediction would otherwise still read.
  vectors.At(row + 1, column + 1) = FromHalfPel(0, 0, codec::INTER);
  CopyMacroblock(s, reference, column, row, picture);
}

}  // namespace qorv::decoder
