// Picture sizes of the five H.263 source formats.
#pragma once

namespace qorv::codec {

struct PictureGeometry {
  int source_format = 0;
  int pels = 0;
  int lines = 0;
  int chroma_pels = 0;
  int chroma_lines = 0;
  int mb_columns = 0;
  int mb_rows = 0;
  int macroblocks() const { return mb_columns * mb_rows; }
};

constexpr bool ValidSourceFormat(int source_format) { return source_format >= 1 && source_format <= 5; }

// The sizes of a format 1..5 (SQCIF, QCIF, CIF, 4CIF, 16CIF); all zero for any other code.
constexpr PictureGeometry GeometryOf(int source_format) {
  constexpr int SIZES[6][2] = {{0, 0}, {128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}};
  if (!ValidSourceFormat(source_format)) return PictureGeometry{};
  const int pels = SIZES[source_format][0];
  const int lines = SIZES[source_format][1];
  return PictureGeometry{source_format, pels, lines, pels / 2, lines / 2, pels / 16, lines / 16};
}

// Field widths of the slice header: MBA (macroblock address) and SWI (slice width).
constexpr int MbaWidth(int source_format) {
  constexpr int WIDTHS[6] = {0, 6, 7, 9, 11, 13};
  return ValidSourceFormat(source_format) ? WIDTHS[source_format] : 0;
}
constexpr int SwiWidth(int source_format) {
  constexpr int WIDTHS[6] = {0, 4, 4, 5, 6, 7};
  return ValidSourceFormat(source_format) ? WIDTHS[source_format] : 0;
}

}  // namespace qorv::codec
