// GOB and slice headers. The kit's encoder ends each of them with the header extension flag
// (and, when it is set, copies of TR, picture type and quantizer); plain H.263 has no flag.
#pragma once

#include "decoder/syntax/bit_reader.h"
#include "codec/picture_geometry.h"
#include "codec/vector_field.h"
#include "decoder/syntax/picture_header.h"

namespace qorv::decoder {

constexpr int START_CODE_BITS = 17;

struct SegmentHeader {
  bool slice = false;
  int gob_number = 0;  // GOB headers: the macroblock row that begins
  int mba = 0;         // slice headers: address of the first macroblock
  int width = 0;       // rectangular slices: width in macroblocks
  int quant = 0;       // 0 in the first slice header, which has none
  bool extension = false;  // the flag was set: the three copies follow
  int extension_tr = 0;
  int extension_type = 0;
  int extension_quant = 0;
};

// At a start code. `with_flag` says whether the header extension flag follows GFID.
// `previous_row` is the row of the picture's GOB header before this one (0 for none): rows
// beyond 31 (4CIF, 16CIF) are sent as their low five bits and placed after it.
bool ReadGobHeader(BitReader& reader, const codec::PictureGeometry& geometry, bool with_flag, SegmentHeader* header,
                   int previous_row = 0);

// The row a five-bit GOB number stands for after `previous_row`, or -1 when none can.
int GobRow(int number, int previous_row, int mb_rows);
bool ReadSliceHeader(BitReader& reader, const StreamMode& mode, const codec::PictureGeometry& geometry, bool with_flag,
                     SegmentHeader* header);
// Right after the picture header: SEPB1, MBA, SEPB2, SWI, SEPB3.
bool ReadFirstSliceHeader(BitReader& reader, const StreamMode& mode, const codec::PictureGeometry& geometry,
                          SegmentHeader* header);

// Position of the next start code at or after `from`, or the reader's size when none.
std::size_t FindStartCode(const BitReader& reader, std::size_t from);

}  // namespace qorv::decoder
