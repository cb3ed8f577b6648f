#include "decoder/motion_concealment.h"

#include <algorithm>
#include <utility>
#include <cstdlib>
#include <limits>

#include "codec/vector_field.h"

namespace qorvdec {

namespace {

struct HalfPelVector {
  int x = 0;
  int y = 0;
};

// The decoded neighbours of one macroblock: which sides can be matched, which vectors tried.
struct Surroundings {
  bool above = false;
  bool below = false;
  bool left = false;
  bool right = false;
  HalfPelVector candidates[6];
  int count = 0;
};

bool IsDecoded(const PictureGeometry& g, const std::vector<std::uint8_t>& decoded, int column, int row) {
  if (column < 0 || row < 0 || column >= g.mb_columns || row >= g.mb_rows) return false;
  return decoded[static_cast<std::size_t>(row * g.mb_columns + column)] != 0;
}

// A decoded neighbour's samples are matched; an inter one's vector is also a candidate.
bool AddNeighbour(const PictureGeometry& g, const qorv::VectorField& vectors, const std::vector<std::uint8_t>& decoded,
                  int column, int row, Surroundings* s) {
  if (!IsDecoded(g, decoded, column, row)) return false;
  const qorv::MotionVector& v = vectors.At(row + 1, column + 1);
  if (v.type == qorv::INTER || v.type == qorv::INTER_Q)
    s->candidates[s->count++] = {2 * v.dx + v.half_dx, 2 * v.dy + v.half_dy};
  return true;
}

// The lower median of up to four values (an insertion sort: n is tiny).
int Middle(int* values, int n) {
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && values[j - 1] > values[j]; --j) std::swap(values[j - 1], values[j]);
  return values[(n - 1) / 2];
}

Surroundings Survey(const PictureGeometry& g, const qorv::VectorField& vectors, const std::vector<std::uint8_t>& decoded,
                    int column, int row) {
  Surroundings s;
  s.candidates[s.count++] = {0, 0};  // first, so a tie keeps the plain copy
  s.above = AddNeighbour(g, vectors, decoded, column, row - 1, &s);
  s.below = AddNeighbour(g, vectors, decoded, column, row + 1, &s);
  s.left = AddNeighbour(g, vectors, decoded, column - 1, row, &s);
  s.right = AddNeighbour(g, vectors, decoded, column + 1, row, &s);
  const int neighbours = s.count - 1;
  if (neighbours >= 3) {
    int xs[4];
    int ys[4];
    for (int k = 0; k < neighbours; ++k) {
      xs[k] = s.candidates[k + 1].x;
      ys[k] = s.candidates[k + 1].y;
    }
    s.candidates[s.count++] = {Middle(xs, neighbours), Middle(ys, neighbours)};
  }
  return s;
}

// Sum of absolute luminance differences across the block edges that border decoded samples.
long SideMismatch(const PictureGeometry& g, const Surroundings& s, int column, int row,
                  const qorv::MacroblockSamples& samples, const qorv::Image& picture) {
  const int x = 16 * column;
  const int y = 16 * row;
  const auto at = [&](int px, int py) { return static_cast<int>(picture.lum[static_cast<std::size_t>(py) * g.pels + px]); };
  long sum = 0;
  for (int k = 0; k < 16; ++k) {
    if (s.above) sum += std::abs(samples[k] - at(x + k, y - 1));
    if (s.below) sum += std::abs(samples[15 * 16 + k] - at(x + k, y + 16));
    if (s.left) sum += std::abs(samples[16 * k] - at(x - 1, y + k));
    if (s.right) sum += std::abs(samples[16 * k + 15] - at(x + 16, y + k));
  }
  return sum;
}

}  // namespace

void ConcealFromNeighbours(const PredictionSource& source, const std::vector<std::uint8_t>& decoded, int column,
                           int row, qorv::Image& picture) {
  const PictureGeometry& g = source.geometry;
  const Surroundings s = Survey(g, *source.vectors, decoded, column, row);
  qorv::MacroblockSamples best;
  qorv::MacroblockSamples trial;
  long best_mismatch = std::numeric_limits<long>::max();
  HalfPelVector chosen;
  for (int k = 0; k < s.count; ++k) {
    const HalfPelVector v = s.candidates[k];
    if (!PredictWithVector(source, column, row, v.x, v.y, trial)) continue;  // outside the reference
    const long mismatch = SideMismatch(g, s, column, row, trial, picture);
    if (mismatch < best_mismatch) {
      best_mismatch = mismatch;
      best = trial;
      chosen = v;
    }
  }
  // The zero vector always lies inside, so `best` is set; the field keeps the winner.
  PredictWithVector(source, column, row, chosen.x, chosen.y, trial);
  StoreSamples(g, column, row, best, picture);
}

}  // namespace qorvdec
