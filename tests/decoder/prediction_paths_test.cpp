// The decoder's own routes through prediction and the inverse path give exactly the samples of
// the encoder's shared routines they stand in for.
#include <gtest/gtest.h>

#include <random>

#include "decoder/reconstruction/macroblock_reconstruction.h"
#include "decoder/syntax/bit_reader.h"
#include "decoder/syntax/macroblock_data.h"
#include "codec/picture_geometry.h"
#include "codec/prediction.h"
#include "codec/inverse_transform.h"
#include "codec/vector_field.h"

namespace {

// Every vector that keeps a macroblock inside the picture, at every macroblock of an SQCIF
// picture of noise (edge columns and rows included): the block read straight from the
// reference equals the block taken from the encoder's interpolated plane.
TEST(PredictionPaths, LumaBlockFromTheReferenceEqualsTheInterpolatedPlane) {
  const qorv::codec::PictureGeometry g = qorv::codec::GeometryOf(1);
  std::mt19937 random(7);
  std::vector<std::uint8_t> lum(static_cast<std::size_t>(g.pels) * g.lines);
  for (auto& v : lum) v = static_cast<std::uint8_t>(random() & 255);
  const std::vector<std::uint8_t> interpolated = qorv::codec::InterpolateImage(lum.data(), g.pels, g.lines);
  int compared = 0;
  for (int row = 0; row < g.mb_rows; ++row) {
    for (int column = 0; column < g.mb_columns; ++column) {
      for (int vy = -32; vy <= 31; ++vy) {
        for (int vx = -32; vx <= 31; ++vx) {
          const int hx = 32 * column + vx;
          const int hy = 32 * row + vy;
          if (hx < 0 || hy < 0 || hx + 30 > 2 * g.pels - 1 || hy + 30 > 2 * g.lines - 1) continue;
          qorv::codec::MotionVector v;
          v.dx = vx >> 1;
          v.half_dx = vx & 1;
          v.dy = vy >> 1;
          v.half_dy = vy & 1;
          std::int32_t shared[256];
          std::int32_t direct[256];
          qorv::codec::PredictLuma(v, g.pels, 16 * column, 16 * row, interpolated.data(), shared);
          qorv::codec::PredictLumaBlock(lum.data(), g.pels, g.lines, 16 * column + v.dx, 16 * row + v.dy, v.half_dx,
                                 v.half_dy, direct);
          ASSERT_TRUE(std::equal(shared, shared + 256, direct)) << "mb " << column << "," << row << " vector " << vx << "," << vy;
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 10000);
}

// Random levels in the coded blocks of inter macroblocks, at several quantizers and patterns:
// transforming only the coded blocks equals the whole-macroblock inverse path.
TEST(PredictionPaths, ResidualOfCodedBlocksEqualsTheWholeMacroblockPath) {
  std::mt19937 random(11);
  for (int type : {qorv::codec::INTER, qorv::codec::INTER_Q}) {
    for (int cbp = 0; cbp < 64; ++cbp) {
      for (int qp : {1, 8, 31}) {
        qorv::decoder::MacroblockData mb;
        mb.levels.fill(0);  // the whole-macroblock path reads the uncoded blocks too
        mb.type = type;
        mb.cbp = cbp;
        for (int b = 0; b < 6; ++b) {
          if (((cbp >> (5 - b)) & 1) == 0) continue;
          for (int i = 0; i < 64; ++i)
            mb.levels[64 * b + i] = random() % 4 == 0 ? static_cast<int>(random() % 255) - 127 : 0;
        }
        qorv::codec::MacroblockSamples whole;
        qorv::codec::MacroblockSamples coded{};
        qorv::codec::DecodeMacroblock(mb.levels, qp, type, whole);
        qorv::decoder::AddResidual(mb, qp, coded);
        ASSERT_EQ(whole, coded) << "type " << type << " cbp " << cbp << " qp " << qp;
      }
    }
  }
}

// Every position and width, up to and past the end of a buffer of noise: the 8-byte load
// gives the bits the byte-by-byte reader gives.
TEST(PredictionPaths, BitReaderPeekEqualsThePlainReader) {
  std::mt19937 random(3);
  std::vector<std::uint8_t> bytes(23);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random() & 255);
  qorv::decoder::BitReader reader(bytes.data(), bytes.size());
  for (std::size_t at = 0; at <= 8 * bytes.size() + 40; ++at) {
    reader.Seek(at);
    for (int count = 0; count <= 32; ++count) ASSERT_EQ(reader.Peek(count), reader.PeekPlain(count)) << at << " " << count;
  }
}

}  // namespace
