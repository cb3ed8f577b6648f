// Shared records of the encoder: pictures, bit statistics, SNR results, motion vectors and
// the per-macroblock sample and level arrays.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace qorv::codec {

// Picture format codes.
enum SourceFormat : int { SQCIF = 1, QCIF = 2, CIF = 3, CIF4 = 4, CIF16 = 5 };

// Macroblock type numbering of H.263.
enum MacroblockType : int { INTER = 0, INTER_Q = 1, INTER4V = 2, INTRA = 3, INTRA_Q = 4 };

// Range of the 5-bit quantizer fields (PQUANT, GQUANT, the macroblock quantizer).
constexpr int MIN_QUANT = 1;
constexpr int MAX_QUANT = 31;

// Picture coding types (Pict::coding_type).
constexpr int PICTURE_INTRA = 0;
constexpr int PICTURE_INTER = 1;

// One YUV 4:2:0 picture: three byte planes in this order.
struct Image {
  std::vector<std::uint8_t> lum;  // pels x lines
  std::vector<std::uint8_t> cr;   // chroma_pels x chroma_lines (V)
  std::vector<std::uint8_t> cb;   // chroma_pels x chroma_lines (U)
};
using ImagePtr = std::unique_ptr<Image>;

// Bit counts of the syntax classes of one picture and its macroblock counts.
struct Bits {
  std::int32_t coeff_y = 0;
  std::int32_t coeff_c = 0;
  std::int32_t vectors = 0;
  std::int32_t cbpy = 0;
  std::int32_t mcbpc = 0;
  std::int32_t modb = 0;
  std::int32_t cod = 0;
  std::int32_t header = 0;
  std::int32_t dquant_bits = 0;
  std::int32_t total = 0;
  std::int32_t no_inter = 0;
  std::int32_t no_inter4v = 0;
  std::int32_t no_intra = 0;
};

// SNR of one picture (or sums over pictures) and the quantizer sum.
struct Results {
  double snr_y = 0;
  double snr_cr = 0;
  double snr_cb = 0;
  double quant_sum = 0;
};

// Marks the border row above the picture in a vector field.
constexpr std::int32_t NO_VECTOR = 999;

// One macroblock's motion vector: integer-pel displacement plus half-pel offset.
struct MotionVector {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::int32_t half_dx = 0;
  std::int32_t half_dy = 0;
  std::int32_t sad = 0;
  std::int32_t type = INTER;
};

// Columns of a vector field row: 88 macroblock columns of the largest format plus two borders.
constexpr int VECTOR_FIELD_COLUMNS = 90;

// 16x16 luminance, then 8x8 Cr (256..319), then 8x8 Cb (320..383).
using MacroblockSamples = std::array<std::int32_t, 384>;
// Six blocks of 64 values in zigzag order: Y1, Y2, Y3, Y4, Cb, Cr.
using MacroblockCoefficients = std::array<std::int32_t, 384>;

}  // namespace qorv::codec
