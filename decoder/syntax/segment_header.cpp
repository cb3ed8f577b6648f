#include "decoder/syntax/segment_header.h"

#include <algorithm>

#include "codec/picture_geometry.h"

namespace qorv::decoder {

namespace {

bool ReadExtension(BitReader& reader, bool with_flag, SegmentHeader* header) {
  if (!with_flag || !reader.ReadFlag()) return true;
  header->extension = true;
  header->extension_tr = static_cast<int>(reader.Read(8));
  header->extension_type = static_cast<int>(reader.Read(1));
  header->extension_quant = static_cast<int>(reader.Read(5));
  return ValidQuant(header->extension_quant);
}

// SEPB1, MBA, SEPB2 (after a long MBA).
bool ReadSliceAddress(BitReader& reader, const codec::PictureGeometry& geometry, SegmentHeader* header) {
  if (!reader.ReadFlag()) return false;
  const int width = codec::MbaWidth(geometry.source_format);
  header->mba = static_cast<int>(reader.Read(width));
  if (width >= 10 && !reader.ReadFlag()) return false;
  return header->mba < geometry.macroblocks();
}

// SWI of a rectangular slice, then SEPB3.
bool ReadSliceWidth(BitReader& reader, const StreamMode& mode, const codec::PictureGeometry& geometry,
                    SegmentHeader* header) {
  if (mode.rectangular_slices) {
    header->width = static_cast<int>(reader.Read(codec::SwiWidth(geometry.source_format))) + 1;
    if (header->mba % geometry.mb_columns + header->width > geometry.mb_columns) return false;
  }
  return reader.ReadFlag();
}

}  // namespace

int GobRow(int number, int previous_row, int mb_rows) {
  constexpr int NUMBERS = 32;
  if (mb_rows <= NUMBERS) return number >= 1 && number < mb_rows ? number : -1;
  // GOB headers come in row order, so the first later row with these low bits is the one.
  for (int row = previous_row + 1; row < mb_rows; ++row) {
    if (row % NUMBERS == number) return row;
  }
  return -1;
}

bool ReadGobHeader(BitReader& reader, const codec::PictureGeometry& geometry, bool with_flag, SegmentHeader* header,
                   int previous_row) {
  *header = SegmentHeader{};
  if (reader.Read(START_CODE_BITS) != 1) return false;
  header->gob_number = GobRow(static_cast<int>(reader.Read(5)), previous_row, geometry.mb_rows);
  reader.Skip(2);  // GFID
  header->quant = static_cast<int>(reader.Read(5));
  if (header->gob_number < 1 || !ValidQuant(header->quant)) return false;
  return ReadExtension(reader, with_flag, header) && !reader.overrun();
}

bool ReadSliceHeader(BitReader& reader, const StreamMode& mode, const codec::PictureGeometry& geometry, bool with_flag,
                     SegmentHeader* header) {
  *header = SegmentHeader{};
  header->slice = true;
  if (reader.Read(START_CODE_BITS) != 1) return false;
  if (!ReadSliceAddress(reader, geometry, header)) return false;
  header->quant = static_cast<int>(reader.Read(5));
  if (!ValidQuant(header->quant) || !ReadSliceWidth(reader, mode, geometry, header)) return false;
  reader.Skip(2);  // GFID
  return ReadExtension(reader, with_flag, header) && !reader.overrun();
}

bool ReadFirstSliceHeader(BitReader& reader, const StreamMode& mode, const codec::PictureGeometry& geometry,
                          SegmentHeader* header) {
  *header = SegmentHeader{};
  header->slice = true;
  return ReadSliceAddress(reader, geometry, header) && ReadSliceWidth(reader, mode, geometry, header) &&
         !reader.overrun();
}

std::size_t FindStartCode(const BitReader& reader, std::size_t from) {
  // Sixteen zeros and a one: the first p >= from where the next 17 bits read 1. Sixteen zeros
  // hold a whole zero byte, and the first zero byte at or after from's byte, i, leaves only
  // p from 8i - 8 to 8i to try before the search goes on past it.
  const std::uint8_t* data = reader.data();
  const std::size_t bytes = reader.size() / 8;
  BitReader probe = reader;
  for (std::size_t i = from / 8; i < bytes; ++i) {
    if (data[i] != 0) continue;
    const std::size_t first = 8 * i >= from + 8 ? 8 * i - 8 : from;
    for (std::size_t p = first; p <= 8 * i; ++p) {
      probe.Seek(p);
      if (probe.Peek(START_CODE_BITS) == 1) return p;
    }
    from = std::max(from, 8 * i + 1);
  }
  return reader.size();
}

}  // namespace qorv::decoder
