// Motion search: windows, the spiral's bias and ties, the half-pel refinement against the
// biased zero vector, the INTRA test, segment windows, and the fast path against the plain one.
#include "encoder/motion/motion_estimation.h"

#include <gtest/gtest.h>

#include "encoder/common/encoder_context.h"
#include "encoder/picture/picture_coders.h"
#include "encoder/motion/half_pel_directions.h"
#include "encoder/motion/motion_kernels.h"
#include "codec/prediction.h"
#include "codec/vector_field.h"
#include "support/encoder_context.h"
#include "support/picture_fixture.h"

namespace qorv::encoder {
namespace {

const SearchKernel kKernels[] = {SearchKernel::PLAIN, SearchKernel::FAST};

class MotionSearchTest : public qorv_test::EncoderTest, public ::testing::WithParamInterface<SearchKernel> {
 protected:
  MotionSearchTest() : EncoderTest(codec::QCIF) {}
  void SetUp() override {
    StartSearch();
    source_ = qorv_test::NoiseImage(e.settings.geometry(), 1);
    reference_ = qorv_test::NoiseImage(e.settings.geometry(), 2);
  }
  void StartSearch() {
    InitMotionEstimation(e.motion_search);
    e.motion_search.kernel = GetParam();
  }
  // A fresh context whose settings are changed by `change`.
  template <typename Change>
  void ChangeSettings(Change change) {
    CoderSettings settings = e.settings;
    change(settings);
    FreeVectorField(e.picture.vectors);
    Remake(settings);
    StartSearch();
  }
  void TearDown() override { FreeVectorField(e.picture.vectors); }

  // Runs the whole estimation of one macroblock on the current planes.
  codec::MotionVector Estimate(int column, int row) {
    interpolated_ = codec::InterpolateImage(reference_.lum.data(), e.settings.pels, e.settings.lines);
    PrepareMV(e.settings, e.picture.vectors);
    PrepareReferenceViews(e.settings, e.motion_search, reference_.lum.data(), interpolated_.data());
    MotionEstimateMacroblock(e.settings, e.scan, e.motion_search, e.picture.vectors, row, column,
                             {source_.lum.data(), reference_.lum.data(), interpolated_.data()});
    return e.picture.vectors.At(row + 1, column + 1);
  }
  std::uint8_t& Src(int x, int y) { return source_.lum[y * e.settings.pels + x]; }
  std::uint8_t& Ref(int x, int y) { return reference_.lum[y * e.settings.pels + x]; }
  // Copies the source block at (x, y) into the reference at (x + dx, y + dy).
  void PlaceMatch(int x, int y, int dx, int dy) {
    for (int r = 0; r < 16; ++r)
      for (int k = 0; k < 16; ++k) Ref(x + dx + k, y + dy + r) = Src(x + k, y + r);
  }

  codec::Image source_;
  codec::Image reference_;
  std::vector<std::uint8_t> interpolated_;
};

TEST_P(MotionSearchTest, ExactMatchIsFoundAnywhereInTheWindow) {
  PlaceMatch(64, 64, -15, 11);
  const codec::MotionVector v = Estimate(4, 4);
  EXPECT_EQ(v.dx, -15);
  EXPECT_EQ(v.dy, 11);
  EXPECT_EQ(v.half_dx, 0);
  EXPECT_EQ(v.half_dy, 0);
  EXPECT_EQ(v.sad, 0);
  EXPECT_EQ(v.type, codec::INTER);
}

TEST_P(MotionSearchTest, WindowAboveFifteenSearchesLikeFifteen) {
  PlaceMatch(64, 64, 16, 0);  // just outside a window of 15
  ChangeSettings([](CoderSettings& settings) { settings.search_window = 20; });
  const codec::MotionVector wide = Estimate(4, 4);
  EXPECT_EQ(e.motion_search.window.x_high, 64 + 15);
  ChangeSettings([](CoderSettings& settings) { settings.search_window = 15; });
  const codec::MotionVector fifteen = Estimate(4, 4);
  EXPECT_EQ(wide.dx, fifteen.dx);
  EXPECT_EQ(wide.dy, fifteen.dy);
  EXPECT_EQ(wide.sad, fifteen.sad);
  EXPECT_NE(wide.dx, 16);
}

TEST_P(MotionSearchTest, WindowZeroSearchesOnlyTheZeroVectorButStillRefines) {
  // The source is the reference half a pel to the right: only the refinement finds it.
  for (int y = 0; y < e.settings.lines; ++y)
    for (int x = 0; x + 1 < e.settings.pels; ++x) Src(x, y) = static_cast<std::uint8_t>((Ref(x, y) + Ref(x + 1, y) + 1) >> 1);
  PlaceMatch(64, 64, 1, 0);  // an exact integer match one pel away must stay unseen
  ChangeSettings([](CoderSettings& settings) { settings.search_window = 0; });
  const codec::MotionVector v = Estimate(3, 3);
  EXPECT_EQ(e.motion_search.window.x_low, 48);
  EXPECT_EQ(e.motion_search.window.x_high, 48);
  EXPECT_EQ(v.dx, 0);
  EXPECT_EQ(v.dy, 0);
  EXPECT_EQ(v.half_dx, 1);
  EXPECT_EQ(v.half_dy, 0);
  EXPECT_EQ(v.sad, 0);
}

TEST_P(MotionSearchTest, TopLeftCornerWindowAndRefinementStayInside) {
  const codec::MotionVector v = Estimate(0, 0);
  EXPECT_EQ(e.motion_search.window.x_low, 0);
  EXPECT_EQ(e.motion_search.window.y_low, 0);
  EXPECT_EQ(e.motion_search.window.x_high, 15);
  const HalfPelDirections d = AllowedDirections(e.settings, e.scan, 0, 0);
  EXPECT_FALSE(d.left);
  EXPECT_FALSE(d.up);
  EXPECT_TRUE(d.right);
  EXPECT_TRUE(d.down);
  EXPECT_GE(2 * v.dx + v.half_dx, 0);
  EXPECT_GE(2 * v.dy + v.half_dy, 0);
}

TEST_P(MotionSearchTest, LastColumnHasNoRightwardHalfPel) {
  // The source is the reference half a pel to the right of the last column's block; at the
  // edge that candidate is refused.
  for (int y = 0; y < e.settings.lines; ++y)
    for (int x = 0; x + 1 < e.settings.pels; ++x) Src(x, y) = static_cast<std::uint8_t>((Ref(x, y) + Ref(x + 1, y) + 1) >> 1);
  const codec::MotionVector v = Estimate(10, 4);
  EXPECT_EQ(e.motion_search.window.x_high, e.settings.pels - 16);
  EXPECT_FALSE(AllowedDirections(e.settings, e.scan, e.settings.pels - 16, 64).right);
  EXPECT_LE(v.half_dx, 0);
  EXPECT_LE(2 * v.dx + v.half_dx, 0);
}

// A static region whose reference repeats every 5 columns: the positions (5k, 0) match as
// well as the zero vector. Raising the error of the zero vector's own columns by `gain` makes
// (5, 0) better by that much; it wins only beyond the bias.
TEST_P(MotionSearchTest, StaticRegionKeepsZeroVectorAgainstEqualOrSlightlyBetterMatch) {
  const struct {
    int gain;
    bool zero_wins;
  } cases[] = {{0, true}, {50, true}, {100, true}, {101, false}, {160, false}};
  for (const auto& c : cases) {
    SetUp();
    for (int y = 0; y < e.settings.lines; ++y)
      for (int x = 0; x < e.settings.pels; ++x) Ref(x, y) = static_cast<std::uint8_t>(Ref(x % 5, y) % 250);
    source_.lum = reference_.lum;
    // Columns 64..68 belong to the zero vector's block but not to the block at (5, 0).
    for (int n = 0; n < c.gain / 2; ++n) Ref(64 + n % 5, 64 + n / 5) += 2;
    if (c.gain % 2 != 0) Ref(68, 79) += 1;
    int sad0 = 0;
    for (int y = 64; y < 80; ++y)
      for (int x = 64; x < 80; ++x) sad0 += std::abs(Src(x, y) - Ref(x, y));
    ASSERT_EQ(sad0, c.gain);
    const codec::MotionVector v = Estimate(4, 4);
    SCOPED_TRACE(::testing::Message() << "gain " << c.gain);
    if (c.zero_wins) {
      EXPECT_EQ(v.dx, 0);
      EXPECT_EQ(v.dy, 0);
      EXPECT_EQ(v.half_dx, 0);
      EXPECT_EQ(v.half_dy, 0);
    } else {
      EXPECT_EQ(v.dx, 5);
      EXPECT_EQ(v.dy, 0);
      EXPECT_EQ(v.sad, 0);
    }
  }
}

TEST_P(MotionSearchTest, TiesKeepTheEarlierSpiralPosition) {
  // Two exact copies on ring 5, placed so that they do not overlap.
  PlaceMatch(64, 64, -5, 0);
  PlaceMatch(64, 64, 5, -5);
  const codec::MotionVector v = Estimate(4, 4);
  // (5, -5) is the top-right corner of ring 5, visited before (-5, 0) on its left side.
  EXPECT_EQ(v.dx, 5);
  EXPECT_EQ(v.dy, -5);
}

TEST_P(MotionSearchTest, HalfPelVectorMustBeatBiasedZero) {
  // A horizontal ramp of 2 per sample: the half-pel position (+1, 0) predicts ramp + 1. The
  // source is ramp + 1 except for k samples equal to the ramp: SAD0 = 256 - k (+ f), the
  // half-pel error E = k (+ f for rows whose right neighbour repeats). The vector survives
  // only while E <= SAD0 - 100.
  struct Case {
    int k;
    int flat_rows;
    bool half_pel_survives;
  };
  const Case cases[] = {{70, 0, true}, {78, 0, true}, {78, 1, false}, {79, 0, false}};
  for (const Case& c : cases) {
    SetUp();
    for (int y = 64; y < 81; ++y)
      for (int x = 64; x < 81; ++x) Ref(x, y) = static_cast<std::uint8_t>(20 + 2 * (x - 64) + 5 * (y - 64));
    for (int r = 0; r < c.flat_rows; ++r) Ref(80, 64 + r) = Ref(79, 64 + r);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) Src(64 + x, 64 + y) = static_cast<std::uint8_t>(Ref(64 + x, 64 + y) + 1);
    for (int n = 0; n < c.k; ++n) Src(64 + n % 15, 64 + n / 15) = Ref(64 + n % 15, 64 + n / 15);
    int sad0 = 0;
    int error = 0;
    for (int y = 64; y < 80; ++y) {
      for (int x = 64; x < 80; ++x) {
        sad0 += std::abs(Src(x, y) - Ref(x, y));
        error += std::abs(Src(x, y) - ((Ref(x, y) + Ref(x + 1, y) + 1) >> 1));
      }
    }
    const codec::MotionVector v = Estimate(4, 4);
    const bool survived = v.half_dx != 0 || v.half_dy != 0;
    EXPECT_EQ(survived, c.half_pel_survives) << "E " << error << " SAD0 " << sad0;
    EXPECT_EQ(survived, error <= sad0 - ZERO_VECTOR_BIAS) << "E " << error << " SAD0 " << sad0;
    EXPECT_EQ(v.dx, 0);
    EXPECT_EQ(v.dy, 0);
  }
}

TEST_P(MotionSearchTest, FlatMacroblockGoesIntraWhenItsBestErrorExceeds500) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) Src(32 + x, 32 + y) = 128;
  const codec::MotionVector v = Estimate(2, 2);  // noise reference: every match is poor
  EXPECT_EQ(v.type, codec::INTRA);
  EXPECT_EQ(v.dx, 0);
  EXPECT_EQ(v.dy, 0);
  EXPECT_EQ(v.half_dx, 0);
  EXPECT_EQ(v.half_dy, 0);
  EXPECT_GT(v.sad, 500);
}

TEST(ChooseMacroblockType, DeviationAgainstErrorMinus500) {
  const CoderSettings settings = qorv_test::SettingsFor(codec::QCIF);
  codec::Image source = qorv_test::FlatImage(settings.geometry(), 77);
  source.lum[0] = 79;  // mean stays 77, deviation A = 2
  const struct {
    std::int32_t sad;
    int type;
  } cases[] = {{-200, codec::INTER}, {502, codec::INTER}, {503, codec::INTRA}, {5000, codec::INTRA}};
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseMacroblockType(settings, source.lum.data(), 0, 0, c.sad), c.type) << c.sad;
  }
}

TEST_P(MotionSearchTest, IndependentSegmentsOfTwoRowsConfineRowThree) {
  ChangeSettings([](CoderSettings& settings) {
    settings.isd_mode = true;
    settings.sync_interval = 2;
  });
  PlaceMatch(64, 48, 0, 8);  // a perfect match reaching into row 4, outside the segment
  const codec::MotionVector v = Estimate(4, 3);
  EXPECT_EQ(e.scan.segment_top, 32);
  EXPECT_EQ(e.scan.segment_bottom, 64);
  EXPECT_EQ(e.motion_search.window.y_low, 48 - 15);
  EXPECT_EQ(e.motion_search.window.y_high, 48);
  EXPECT_NE(v.dy, 8);
  EXPECT_GE(2 * (48 + v.dy) + v.half_dy, 2 * 32);
  EXPECT_LE(2 * (48 + v.dy) + v.half_dy, 2 * 48);
  EXPECT_FALSE(AllowedDirections(e.settings, e.scan, 64, 32).up);
  EXPECT_FALSE(AllowedDirections(e.settings, e.scan, 64, 48).down);
}

INSTANTIATE_TEST_SUITE_P(Kernels, MotionSearchTest, ::testing::ValuesIn(kKernels),
                         [](const auto& info) { return info.param == SearchKernel::PLAIN ? "Plain" : "Fast"; });

// The fast search over real pictures: the same vectors, errors and types as the plain one, with
// the kernel table of every level the processor runs, on one thread and on several (more
// threads than rows among them).
void ExpectSameFieldOnPlanes(const CoderSettings& settings, const std::string& what, const codec::Image& reference,
                             const codec::Image& source) {
  const std::vector<std::uint8_t> interpolated =
      codec::InterpolateImage(reference.lum.data(), settings.pels, settings.lines);
  auto estimate = [&](SearchKernel kernel, codec::CpuLevel level, int threads) {
    CoderSettings run = settings;
    run.search_threads = threads;
    EncoderContext e(run);
    InitMotionEstimation(e.motion_search);
    e.motion_search.kernel = kernel;
    e.motion_search.kernels = &MotionKernelsFor(level);
    MotionEstimatePicture(e, source.lum.data(), reference.lum.data(), interpolated.data());
    const std::vector<codec::MotionVector> entries = e.picture.vectors.entries;
    FreeVectorField(e.picture.vectors);
    return entries;
  };
  const std::vector<codec::MotionVector> plain = estimate(SearchKernel::PLAIN, codec::CpuLevel::PLAIN, 1);
  for (codec::CpuLevel level : codec::CPU_LEVELS) {
    if (level > codec::DetectedCpuLevel()) continue;
    for (int threads : {1, 2, 3, 40}) {
      const std::vector<codec::MotionVector> fast = estimate(SearchKernel::FAST, level, threads);
      for (int row = 1; row <= settings.mb_rows; ++row) {
        for (int column = 1; column <= settings.mb_columns; ++column) {
          const codec::MotionVector& p = plain[row * codec::VECTOR_FIELD_COLUMNS + column];
          const codec::MotionVector& f = fast[row * codec::VECTOR_FIELD_COLUMNS + column];
          SCOPED_TRACE(::testing::Message() << what << " " << CpuLevelName(level) << " threads " << threads
                                            << " macroblock " << column - 1 << "," << row - 1);
          EXPECT_EQ(f.dx, p.dx);
          EXPECT_EQ(f.dy, p.dy);
          EXPECT_EQ(f.half_dx, p.half_dx);
          EXPECT_EQ(f.half_dy, p.half_dy);
          EXPECT_EQ(f.sad, p.sad);
          EXPECT_EQ(f.type, p.type);
        }
      }
    }
  }
}

void ExpectSameField(const CoderSettings& settings, const std::string& what, int reference_number, int source_number,
                     const std::string& sample = "vtest.qcif") {
  const codec::Image reference = qorv_test::SamplePicture(settings.geometry(), sample, reference_number);
  const codec::Image source = qorv_test::SamplePicture(settings.geometry(), sample, source_number);
  ASSERT_FALSE(source.lum.empty()) << "samples/" << sample << " missing";
  ExpectSameFieldOnPlanes(settings, what, reference, source);
}

TEST(FastSearch, EqualsPlainSearchOnSamplePictures) {
  const int pairs[][2] = {{0, 3}, {0, 12}, {150, 159}, {297, 299}};
  for (const auto& pair : pairs) {
    for (int window : {15, 7, 1, 0}) {
      CoderSettings settings = qorv_test::SettingsFor(codec::QCIF);
      settings.search_window = window;
      ExpectSameField(settings, "window " + std::to_string(window), pair[0], pair[1]);
    }
    CoderSettings settings = qorv_test::SettingsFor(codec::QCIF);
    settings.isd_mode = true;
    settings.sync_interval = 2;
    ExpectSameField(settings, "segments of 2 rows", pair[0], pair[1]);
  }
}

TEST(FastSearch, EqualsPlainSearchOnCifPictures) {
  const int pairs[][2] = {{0, 3}, {100, 103}, {296, 299}};
  for (const auto& pair : pairs) {
    ExpectSameField(qorv_test::SettingsFor(codec::CIF), "cif", pair[0], pair[1], "vtest.cif");
  }
}

// Extreme sums: bounds near the top of the 16-bit lanes, every bound zero (each candidate
// summed, ties decided by rank), and dark blocks on a bright reference.
TEST(FastSearch, EqualsPlainSearchOnEdgeContent) {
  const CoderSettings settings = qorv_test::SettingsFor(codec::QCIF);
  const codec::Image bright = qorv_test::FlatImage(settings.geometry(), 255);
  const codec::Image dark = qorv_test::FlatImage(settings.geometry(), 0);
  const codec::Image flat = qorv_test::FlatImage(settings.geometry(), 77);
  ExpectSameFieldOnPlanes(settings, "bright on dark", dark, bright);
  ExpectSameFieldOnPlanes(settings, "dark on bright", bright, dark);
  ExpectSameFieldOnPlanes(settings, "flat on flat", flat, flat);
  codec::Image spots = qorv_test::NoiseImage(settings.geometry(), 9);
  for (std::size_t i = 0; i < spots.lum.size(); ++i)
    if ((i / settings.pels / 8 + i % settings.pels / 8) % 3 == 0) spots.lum[i] = 0;
  ExpectSameFieldOnPlanes(settings, "spots on bright", bright, spots);
  ExpectSameFieldOnPlanes(settings, "bright on spots", spots, bright);
  codec::Image stripes = qorv_test::FlatImage(settings.geometry(), 0);
  for (std::size_t i = 0; i < stripes.lum.size(); ++i) stripes.lum[i] = (i / settings.pels) % 2 ? 255 : 0;
  codec::Image shifted = stripes;
  for (auto& sample : shifted.lum) sample = static_cast<std::uint8_t>(255 - sample);
  ExpectSameFieldOnPlanes(settings, "stripes on noise", qorv_test::NoiseImage(settings.geometry(), 3), stripes);
  ExpectSameFieldOnPlanes(settings, "stripes a line apart", stripes, shifted);
  ExpectSameFieldOnPlanes(settings, "flat 77 on 78", flat, qorv_test::FlatImage(settings.geometry(), 78));
}

}  // namespace
}  // namespace qorv::encoder
