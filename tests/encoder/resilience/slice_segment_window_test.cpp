// The motion search over rectangular slices: with independent segment decoding every vector
// stays inside its own slice, whatever the sending order, while without it vectors cross
// slice borders freely.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "encoder/motion/motion_estimation.h"
#include "codec/prediction.h"
#include "codec/vector_field.h"
#include "encoder/picture/picture_coders.h"
#include "encoder/resilience/slice_scheme.h"
#include "support/encoder_context.h"

namespace qorv::encoder {
namespace {

const std::filesystem::path kSlices = std::filesystem::path(QORV_SOURCE_DIR) / "data" / "slices";

// Luminance of the first picture of the QCIF sample.
std::vector<std::uint8_t> SampleLuminance() {
  std::ifstream file(std::filesystem::path(QORV_SOURCE_DIR) / "samples" / "vtest.qcif", std::ios::binary);
  std::vector<std::uint8_t> lum(176 * 144);
  file.read(reinterpret_cast<char*>(lum.data()), static_cast<std::streamsize>(lum.size()));
  return lum;
}

class SliceSegmentWindowTest : public qorv_test::EncoderTest, public ::testing::WithParamInterface<const char*> {
 protected:
  SliceSegmentWindowTest() : EncoderTest(SliceSettings()) {}
  static CoderSettings SliceSettings() {
    CoderSettings settings = qorv_test::SettingsFor(codec::QCIF);
    settings.slice_mode = true;
    settings.slice_shape = RECTANGULAR;
    return settings;
  }
  void SetUp() override {
    InitMotionEstimation(e.motion_search);
    ReadSliceDivisionScheme(e.settings, e.slice_state, (kSlices / GetParam()).string());
    SetSequentialSliceOrder(e.slice_state);
    reference_ = SampleLuminance();
    // The whole picture moves by (6, 4): a vector near a slice border wants to cross it.
    source_.resize(reference_.size());
    for (int y = 0; y < 144; ++y) {
      for (int x = 0; x < 176; ++x) {
        source_[y * 176 + x] = reference_[std::min(y + 4, 143) * 176 + std::min(x + 6, 175)];
      }
    }
    interpolated_ = codec::InterpolateImage(reference_.data(), 176, 144);
  }
  void TearDown() override { FreeVectorField(e.picture.vectors); }
  // A fresh context whose settings `change` alters, with the same slices.
  template <typename Change>
  void ChangeSettings(Change change) {
    CoderSettings settings = e.settings;
    change(settings);
    SliceState slices = std::move(e.slice_state);
    FreeVectorField(e.picture.vectors);
    Remake(settings);
    e.slice_state = std::move(slices);
    InitMotionEstimation(e.motion_search);
  }

  // Counts the macroblocks whose vector reaches outside their slice.
  int VectorsLeavingTheirSlice() {
    PrepareMV(e.settings, e.picture.vectors);
    MotionEstimatePicture(e, source_.data(), reference_.data(), interpolated_.data());
    int leaving = 0;
    for (const SliceRect& s : e.slice_state.slices) {
      for (int row = s.first_row; row < s.first_row + s.height; ++row) {
        for (int column = s.first_column; column < s.first_column + s.width; ++column) {
          const codec::MotionVector& v = e.picture.vectors.At(row + 1, column + 1);
          // Block position in half-pel units against the slice edges.
          const int hx = 2 * (16 * column + v.dx) + v.half_dx;
          const int hy = 2 * (16 * row + v.dy) + v.half_dy;
          const bool inside = hx >= 32 * s.first_column && hx <= 32 * (s.first_column + s.width - 1) &&
                              hy >= 32 * s.first_row && hy <= 32 * (s.first_row + s.height - 1);
          if (!inside) ++leaving;
        }
      }
    }
    return leaving;
  }

  std::vector<std::uint8_t> reference_, source_, interpolated_;
};

TEST_P(SliceSegmentWindowTest, IndependentSegmentsKeepVectorsInTheirSlice) {
  ChangeSettings([](CoderSettings& settings) { settings.isd_mode = true; });
  EXPECT_EQ(VectorsLeavingTheirSlice(), 0);
  // Sending order does not change the search: each slice sets its own window.
  std::reverse(e.slice_state.slice_queue.begin(), e.slice_state.slice_queue.end());
  ChangeSettings([](CoderSettings& settings) { settings.slice_order = ARBITRARY; });
  EXPECT_EQ(VectorsLeavingTheirSlice(), 0);
}

TEST_P(SliceSegmentWindowTest, WithoutIndependentSegmentsVectorsCrossSlices) {
  EXPECT_GT(VectorsLeavingTheirSlice(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, SliceSegmentWindowTest,
                         ::testing::Values("qcif_columns.sds", "qcif_rings.sds", "qcif_half_rows.sds",
                                           "qcif_heavy_centre.sds"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace qorv::encoder
