// What the slice walks hand to the motion search and the vector prediction: the neighbour
// flags, the segment window, and the budget test of free-running slices.
#include <gtest/gtest.h>

#include "encoder/common/encoder_context.h"
#include "encoder/resilience/slice_scheme.h"
#include "support/encoder_context.h"

namespace qorv::encoder {
namespace {

using Flags = codec::NeighbourFlags;

class SliceWalkStateTest : public qorv_test::EncoderTest {
 protected:
  SliceWalkStateTest() : EncoderTest(codec::QCIF) {}
  void SetUp() override { e.slice_state = encoder::SliceState{}; }
  Flags CurrentFlags() const { return e.scan.neighbours; }
};

TEST_F(SliceWalkStateTest, FreeRunningSliceStartingInMidRow) {
  // QCIF, the slice starts at row 1, column 5 (address 16).
  e.slice_state.slice_first_mb = 16;
  struct Case {
    int index;
    Flags expected;
  };
  const Case cases[] = {
      {16, {true, false, true}},   // first of the slice: no left neighbour in it
      {17, {false, false, true}},  // rest of the row: above is the slice before
      {21, {false, true, true}},   // last column
      {22, {true, false, true}},   // next row, column 0
      {26, {false, false, true}},  // next row, column 4: above is address 15
      {27, {false, false, false}}, // next row, column 5: above is the slice's first
      {32, {false, true, false}},
  };
  for (const Case& c : cases) {
    SetFreeRunningNeighbourFlags(e, c.index);
    const Flags flags = CurrentFlags();
    EXPECT_EQ(flags.first_in_row, c.expected.first_in_row) << c.index;
    EXPECT_EQ(flags.last_in_row, c.expected.last_in_row) << c.index;
    EXPECT_EQ(flags.new_segment, c.expected.new_segment) << c.index;
  }
}

TEST_F(SliceWalkStateTest, RectangularSliceEdges) {
  const SliceRect slice{2, 3, 5, 4, 0};
  SetSliceSegmentWindow(e.scan, slice);
  EXPECT_EQ(e.scan.segment_left, 48);
  EXPECT_EQ(e.scan.segment_right, 128);
  EXPECT_EQ(e.scan.segment_top, 32);
  EXPECT_EQ(e.scan.segment_bottom, 96);

  struct Case {
    int column, row;
    Flags expected;
  };
  const Case cases[] = {
      {3, 2, {true, false, true}},  {5, 2, {false, false, true}}, {7, 2, {false, true, true}},
      {3, 3, {true, false, false}}, {5, 4, {false, false, false}}, {7, 5, {false, true, false}},
  };
  for (const Case& c : cases) {
    SetRectangularNeighbourFlags(e.scan, slice, c.column, c.row);
    const Flags flags = CurrentFlags();
    EXPECT_EQ(flags.first_in_row, c.expected.first_in_row) << c.column << "," << c.row;
    EXPECT_EQ(flags.last_in_row, c.expected.last_in_row) << c.column << "," << c.row;
    EXPECT_EQ(flags.new_segment, c.expected.new_segment) << c.column << "," << c.row;
  }

  // A one-macroblock-wide slice has both row ends in every macroblock.
  SetRectangularNeighbourFlags(e.scan, SliceRect{0, 10, 1, 9, 0}, 10, 4);
  EXPECT_TRUE(e.scan.neighbours.first_in_row);
  EXPECT_TRUE(e.scan.neighbours.last_in_row);
  EXPECT_FALSE(e.scan.neighbours.new_segment);
}

TEST_F(SliceWalkStateTest, BudgetCountsFromTheSliceStart) {
  CoderSettings settings = e.settings;
  settings.slice_bit_limit = 100;
  codec::Bits bits;
  bits.header = 60;  // the picture header counts towards the first slice
  EXPECT_FALSE(SliceBudgetReached(settings, e.slice_state, bits));
  bits.coeff_y = 39;
  EXPECT_FALSE(SliceBudgetReached(settings, e.slice_state, bits));
  EXPECT_EQ(bits.total, 99);
  bits.coeff_y = 40;
  EXPECT_TRUE(SliceBudgetReached(settings, e.slice_state, bits));
  EXPECT_EQ(e.slice_state.slice_start_bits, 100);
  bits.vectors = 99;
  EXPECT_FALSE(SliceBudgetReached(settings, e.slice_state, bits));
  bits.vectors = 130;  // overshoot of the last macroblock does not carry over
  EXPECT_TRUE(SliceBudgetReached(settings, e.slice_state, bits));
  EXPECT_EQ(e.slice_state.slice_start_bits, 230);
}

TEST_F(SliceWalkStateTest, ZeroOrNegativeBudgetEndsEverySlice) {
  for (int limit : {0, -5}) {
    e.slice_state = encoder::SliceState{};
    CoderSettings settings = e.settings;
    settings.slice_bit_limit = limit;
    codec::Bits bits;
    EXPECT_TRUE(SliceBudgetReached(settings, e.slice_state, bits)) << limit;
    EXPECT_TRUE(SliceBudgetReached(settings, e.slice_state, bits)) << limit;
  }
}

}  // namespace
}  // namespace qorv::encoder
