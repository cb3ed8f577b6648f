#include "decoder/conceal/spatial_concealment.h"

#include <algorithm>
#include <cmath>

#include "codec/macroblock_layout.h"
#include "decoder/conceal/damaged_region.h"

namespace qorv::decoder {

namespace {

// Stand-in values of the four sides of one plane's block (above, below, left, right); a side
// without one counts nothing.
struct SideLevels {
  int value[4] = {};
  bool usable[4] = {};
};

// One plane's n x n block at (x, y) into out[r * n + k]: weights n - d for the sample at
// distance d + 1 beyond each edge, so a side counts the more the nearer it is.
void InterpolatePlane(const std::uint8_t* plane, int stride, int x, int y, int n, const MacroblockSides& sides,
                      const SideLevels& stand_in, std::int32_t* out) {
  const auto at = [&](int px, int py) { return static_cast<int>(plane[static_cast<std::size_t>(py) * stride + px]); };
  for (int r = 0; r < n; ++r) {
    for (int k = 0; k < n; ++k) {
      int sum = 0;
      int weight = 0;
      const auto add = [&](bool real, int side, int w, int value) {
        if (!real && !stand_in.usable[side]) return;
        sum += w * (real ? value : stand_in.value[side]);
        weight += w;
      };
      add(sides.above, 0, n - r, sides.above ? at(x + k, y - 1) : 0);
      add(sides.below, 1, r + 1, sides.below ? at(x + k, y + n) : 0);
      add(sides.left, 2, n - k, sides.left ? at(x - 1, y + r) : 0);
      add(sides.right, 3, k + 1, sides.right ? at(x + n, y + r) : 0);
      out[r * n + k] = (sum + weight / 2) / weight;
    }
  }
}

int PlaneMean(const std::uint8_t* plane, int stride, int x, int y, int n) {
  int sum = 0;
  for (int r = 0; r < n; ++r)
    for (int k = 0; k < n; ++k) sum += plane[static_cast<std::size_t>(y + r) * stride + x + k];
  return (sum + n * n / 2) / (n * n);
}

PlaneLevels MacroblockMeans(const codec::PictureGeometry& g, const codec::Image& picture, int column, int row) {
  return {PlaneMean(picture.lum.data(), g.pels, 16 * column, 16 * row, 16),
          PlaneMean(picture.cb.data(), g.chroma_pels, 8 * column, 8 * row, 8),
          PlaneMean(picture.cr.data(), g.chroma_pels, 8 * column, 8 * row, 8)};
}

// Passes of the smoothing over the lost area: each level moves towards its lost neighbours'.
constexpr int SMOOTHING_PASSES = 2;

// A lost macroblock d macroblocks from the nearest decoded one keeps exp(-(d - 1) * spread /
// SPREAD_PER_STEP) of its level's distance from mid grey, `spread` being the deviation of the
// decoded macroblocks' luminance means: a flat picture (a black lead-in) keeps all of it.
constexpr double SPREAD_PER_STEP = 20;

// Above, below, left and right, in macroblocks.
constexpr int STEPS[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

// The plane means of every decoded macroblock (the others unused).
std::vector<PlaneLevels> DecodedMeans(const codec::PictureGeometry& g, const std::vector<std::uint8_t>& states,
                                      const codec::Image& picture) {
  std::vector<PlaneLevels> means(states.size());
  for (int row = 0; row < g.mb_rows; ++row)
    for (int column = 0; column < g.mb_columns; ++column)
      if (states[static_cast<std::size_t>(row * g.mb_columns + column)] == MB_DECODED)
        means[static_cast<std::size_t>(row * g.mb_columns + column)] = MacroblockMeans(g, picture, column, row);
  return means;
}

// How far the decoded levels spread: the deviation of their luminance means (at least one).
double LuminanceSpread(const std::vector<std::uint8_t>& states, const std::vector<PlaneLevels>& means) {
  double mean = 0, square = 0;
  int decoded = 0;
  for (std::size_t mb = 0; mb < states.size(); ++mb)
    if (states[mb] == MB_DECODED) {
      mean += means[mb][0];
      square += static_cast<double>(means[mb][0]) * means[mb][0];
      ++decoded;
    }
  mean /= decoded;
  return std::sqrt(std::max(0.0, square / decoded - mean * mean));
}

// Decoded means weighted by nearness, and the distance of the nearest.
struct WeightedMeans {
  double sum[3] = {};
  double weight = 0;
  double nearest = 1e9;
  void Add(const PlaneLevels& m, double w, double distance) {
    for (int p = 0; p < 3; ++p) sum[p] += w * m[p];
    weight += w;
    nearest = std::min(nearest, distance);
  }
};

// The nearest decoded macroblock in each of the four directions, weighted by 1 / distance;
// when none reaches one, every decoded macroblock, weighted by 1 / squared distance.
WeightedMeans NearestDecoded(const codec::PictureGeometry& g, const std::vector<std::uint8_t>& states,
                             const std::vector<PlaneLevels>& means, int column, int row) {
  const int columns = g.mb_columns;
  const auto decoded = [&](int c, int r) { return states[static_cast<std::size_t>(r * columns + c)] == MB_DECODED; };
  const auto mean = [&](int c, int r) -> const PlaneLevels& { return means[static_cast<std::size_t>(r * columns + c)]; };
  WeightedMeans found;
  for (const auto& step : STEPS) {
    int c = column + step[0];
    int r = row + step[1];
    for (int d = 1; c >= 0 && r >= 0 && c < columns && r < g.mb_rows; ++d, c += step[0], r += step[1]) {
      if (!decoded(c, r)) continue;
      found.Add(mean(c, r), 1.0 / d, static_cast<double>(d));
      break;
    }
  }
  if (found.weight != 0) return found;
  for (int r = 0; r < g.mb_rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (decoded(c, r)) {
        const int d2 = (c - column) * (c - column) + (r - row) * (r - row);
        found.Add(mean(c, r), 1.0 / d2, std::sqrt(static_cast<double>(d2)));
      }
  return found;
}

// Each lost level moved towards its lost neighbours' (its own counting twice), SMOOTHING_PASSES times.
void SmoothLostLevels(const codec::PictureGeometry& g, const std::vector<std::uint8_t>& states,
                      std::vector<PlaneLevels>& levels) {
  const int columns = g.mb_columns;
  const auto lost = [&](int c, int r) { return states[static_cast<std::size_t>(r * columns + c)] == MB_LOST; };
  for (int pass = 0; pass < SMOOTHING_PASSES; ++pass) {
    std::vector<PlaneLevels> smoothed = levels;
    for (int row = 0; row < g.mb_rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        if (!lost(column, row)) continue;
        const std::size_t mb = static_cast<std::size_t>(row * columns + column);
        int sum[3] = {2 * levels[mb][0], 2 * levels[mb][1], 2 * levels[mb][2]};
        int weight = 2;
        for (const auto& step : STEPS) {
          const int c = column + step[0];
          const int r = row + step[1];
          if (c < 0 || r < 0 || c >= columns || r >= g.mb_rows || !lost(c, r)) continue;
          for (int p = 0; p < 3; ++p) sum[p] += levels[static_cast<std::size_t>(r * columns + c)][p];
          ++weight;
        }
        for (int p = 0; p < 3; ++p) smoothed[mb][p] = (sum[p] + weight / 2) / weight;
      }
    }
    levels = std::move(smoothed);
  }
}

}  // namespace

std::vector<PlaneLevels> EstimateLostLevels(const codec::PictureGeometry& g, const std::vector<std::uint8_t>& states,
                                            const codec::Image& picture) {
  std::vector<PlaneLevels> levels(states.size(), PlaneLevels{128, 128, 128});
  if (std::find(states.begin(), states.end(), MB_DECODED) == states.end()) return levels;
  const std::vector<PlaneLevels> means = DecodedMeans(g, states, picture);
  const double spread = LuminanceSpread(states, means);
  for (int row = 0; row < g.mb_rows; ++row) {
    for (int column = 0; column < g.mb_columns; ++column) {
      const std::size_t mb = static_cast<std::size_t>(row * g.mb_columns + column);
      if (states[mb] != MB_LOST) continue;
      const WeightedMeans found = NearestDecoded(g, states, means, column, row);
      // Beyond the next macroblock a level says the less the more the decoded ones vary, and
      // mid grey is the guess that is least far off on average.
      const double keep = std::exp(-(found.nearest - 1) * spread / SPREAD_PER_STEP);
      for (int p = 0; p < 3; ++p)
        levels[mb][p] = static_cast<int>(128 + (found.sum[p] / found.weight - 128) * keep + 0.5);
    }
  }
  SmoothLostLevels(g, states, levels);
  return levels;
}

void InterpolateFromEdges(const codec::PictureGeometry& g, const MacroblockSides& sides,
                          const std::vector<PlaneLevels>& levels, int column, int row, const codec::Image& picture,
                          codec::MacroblockSamples& samples) {
  SideLevels stand_in[3];
  if (!levels.empty()) {
    const PlaneLevels& own = levels[static_cast<std::size_t>(row * g.mb_columns + column)];
    const int neighbours[4][2] = {{column, row - 1}, {column, row + 1}, {column - 1, row}, {column + 1, row}};
    for (int side = 0; side < 4; ++side) {
      const auto [c, r] = neighbours[side];
      const bool inside = c >= 0 && r >= 0 && c < g.mb_columns && r < g.mb_rows;
      for (int p = 0; p < 3; ++p) {
        // Halfway to the neighbour's level: where the two fills meet.
        const int other = inside ? levels[static_cast<std::size_t>(r * g.mb_columns + c)][p] : own[p];
        stand_in[p].value[side] = (own[p] + other + 1) / 2;
        stand_in[p].usable[side] = true;
      }
    }
  }
  InterpolatePlane(picture.lum.data(), g.pels, 16 * column, 16 * row, 16, sides, stand_in[0], samples.data());
  InterpolatePlane(picture.cb.data(), g.chroma_pels, 8 * column, 8 * row, 8, sides, stand_in[1],
                   samples.data() + codec::CB_OFFSET);
  InterpolatePlane(picture.cr.data(), g.chroma_pels, 8 * column, 8 * row, 8, sides, stand_in[2],
                   samples.data() + codec::CR_OFFSET);
}

}  // namespace qorv::decoder
