/*
 * Finds the vector that best predicts a lost macroblock from the reference. Gather proposes a few
 * vectors from the surroundings and the previous picture, and BestTemporalPrediction predicts with
 * each and keeps the one of least mismatch. MedianDecodedVector supplies one more proposal for the
 * whole picture, computed by the caller beforehand. Vectors are handled in half-pels throughout.
 */
#include "decoder/conceal/motion_concealment.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "decoder/conceal/damaged_region.h"

namespace qorv::decoder {

namespace {

struct HalfPelVector {
  int x = 0;
  int y = 0;
  bool operator==(const HalfPelVector&) const = default;
};

// Zero, the previous co-located vector, four neighbours, their mean and median.
constexpr int MAX_CANDIDATES = 8;

struct Candidates {
  HalfPelVector vectors[MAX_CANDIDATES];
  int count = 0;
  void Add(HalfPelVector v) {
    if (std::find(vectors, vectors + count, v) == vectors + count) vectors[count++] = v;
  }
};

bool IsInter(const codec::MotionVector& v) { return v.type == codec::INTER || v.type == codec::INTER_Q; }
// A whole-pel part plus a half flag that adds towards positive: dx -2 with half_dx 1 gives -3,
// which is -1.5 pels.
HalfPelVector HalfPel(const codec::MotionVector& v) { return {2 * v.dx + v.half_dx, 2 * v.dy + v.half_dy}; }

// The lower median of up to four values (an insertion sort: n is tiny).
int Middle(int* values, int n) {
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && values[j - 1] > values[j]; --j) std::swap(values[j - 1], values[j]);
  // Four values 1, 3, 5, 9 give index 1, so 3. The caller's array is left sorted.
  return values[(n - 1) / 2];
}

// Rounded to the nearest half-pel, halves away from zero.
int Mean(const int* values, int n) {
  int sum = 0;
  for (int k = 0; k < n; ++k) sum += values[k];
  // Division truncates towards zero, so a negative sum is negated first to round like a positive
  // one: for n = 2, a sum of 3 gives 8 / 4 = 2 and -3 gives -2.
  return sum >= 0 ? (2 * sum + n) / (2 * n) : -((-2 * sum + n) / (2 * n));
}

// Collects the vectors worth trying. A repeated vector keeps its first place, and that order
// settles ties later.
Candidates Gather(const PredictionSource& source, const codec::VectorField* previous, const MacroblockSides& sides,
                  int column, int row) {
  Candidates c;
  c.Add({0, 0});  // first, so a tie keeps the plain copy
  const codec::VectorField& field = *source.vectors;
  // An empty previous field fails the row comparison and is not read.
  if (previous != nullptr && previous->rows == field.rows && IsInter(previous->At(row + 1, column + 1)))
    c.Add(HalfPel(previous->At(row + 1, column + 1)));
  int xs[4];
  int ys[4];
  int n = 0;
  const std::pair<bool, std::pair<int, int>> around[] = {
      {sides.above, {row - 1, column}}, {sides.below, {row + 1, column}},
      {sides.left, {row, column - 1}},  {sides.right, {row, column + 1}}};
  for (const auto& [usable, at] : around) {
    // An INTRA neighbour has no motion to offer and does not count towards `n`.
    if (!usable || !IsInter(field.At(at.first + 1, at.second + 1))) continue;
    const HalfPelVector v = HalfPel(field.At(at.first + 1, at.second + 1));
    // Recorded even when Add drops the vector as a repeat, so equal neighbours keep their weight:
    // x values 4, 4, 10 give mean 6 and median 4.
    xs[n] = v.x;
    ys[n] = v.y;
    ++n;
    c.Add(v);
  }
  // x and y are averaged separately, as are the medians below, so the result may be a vector no
  // neighbour has.
  if (n >= 2) c.Add({Mean(xs, n), Mean(ys, n)});
  if (n >= 3) c.Add({Middle(xs, n), Middle(ys, n)});
  return c;
}

}  // namespace

// Tries the candidates in order and returns the samples of the best one. `given` supplies the
// neighbours whose vectors are gathered and, normally, the sides matched.
TemporalChoice BestTemporalPrediction(const PredictionSource& source, const codec::VectorField* previous,
                                      const MacroblockSides& given, int column, int row, const codec::Image& picture,
                                      const WideMatch* wide) {
  const codec::PictureGeometry& g = source.geometry;
  Candidates c = Gather(source, previous, given, column, row);
  if (wide != nullptr && wide->has_vector) c.Add({wide->vx, wide->vy});
  // With no decoded side, `best` matches against the wider set that includes concealed neighbours.
  // Without `wide` there is nothing to compare, every sum is 0, and the zero vector wins as the
  // first tried.
  const MacroblockSides& sides = wide != nullptr && given.Count() == 0 ? *wide->sides : given;
  TemporalChoice best;
  best.mismatch = std::numeric_limits<long>::max();
  codec::MacroblockSamples trial;
  HalfPelVector chosen;
  for (int k = 0; k < c.count; ++k) {
    const HalfPelVector v = c.vectors[k];
    if (!PredictWithVector(source, column, row, v.x, v.y, trial)) continue;  // outside the reference
    // The wide match tests the vector on the surroundings, not on the samples predicted in
    // `trial`.
    const long mismatch = wide != nullptr
                              ? OuterMismatch(g, sides, column, row, v.x, v.y, *source.reference, picture)
                              : SideMismatch(g, sides, column, row, trial, picture);
    // Strictly less, so the earlier candidate wins a tie.
    if (mismatch < best.mismatch) {
      best.mismatch = mismatch;
      best.samples = trial;
      chosen = v;
    }
  }
  // The zero vector always lies inside, so `best` is set; the field keeps the winner.
  PredictWithVector(source, column, row, chosen.x, chosen.y, trial);
  return best;
}

// The median of the decoded INTER vectors, x and y apart. Concealed and lost macroblocks are left
// out, as their vectors were not decoded.
bool MedianDecodedVector(const codec::PictureGeometry& g, const std::vector<std::uint8_t>& states,
                         const codec::VectorField& vectors, int* vx, int* vy) {
  std::vector<int> xs;
  std::vector<int> ys;
  for (int row = 0; row < g.mb_rows; ++row)
    for (int column = 0; column < g.mb_columns; ++column) {
      const codec::MotionVector& v = vectors.At(row + 1, column + 1);
      if (states[static_cast<std::size_t>(row * g.mb_columns + column)] != MB_DECODED || !IsInter(v)) continue;
      xs.push_back(HalfPel(v).x);
      ys.push_back(HalfPel(v).y);
    }
  // Without a single INTER macroblock the outputs stay untouched, so the caller must heed the
  // result.
  if (xs.empty()) return false;
  // A partial sort is enough to place the middle element. For an even count this is the upper
  // median, unlike Middle: 1, 3, 5, 9 give 5.
  std::nth_element(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(xs.size() / 2), xs.end());
  std::nth_element(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(ys.size() / 2), ys.end());
  *vx = xs[xs.size() / 2];
  *vy = ys[ys.size() / 2];
  return true;
}

}  // namespace qorv::decoder
