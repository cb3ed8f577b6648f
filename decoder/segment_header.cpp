/*
 * Parses the headers at which decoding can resume inside a picture, and finds the start codes
 * before them. The two readers with a start code and the one for a picture's first slice reset the
 * header, then read fields in bitstream order and stop at the first invalid one, leaving the
 * reader wherever it got to. Overrun is tested last, so a truncated header fails even if its
 * fields look valid.
 */
#include "decoder/segment_header.h"

#include "codec/picture_geometry.h"

namespace qorvdec {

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
bool ReadSliceAddress(BitReader& reader, const PictureGeometry& geometry, SegmentHeader* header) {
  // The separator bits must be 1; a 0 here means the data is not a slice header.
  if (!reader.ReadFlag()) return false;
  const int width = qorv::MbaWidth(geometry.source_format);
  header->mba = static_cast<int>(reader.Read(width));
  if (width >= 10 && !reader.ReadFlag()) return false;
  // The field can hold addresses beyond the picture: with 11 x 9 macroblocks, 98 is the last one
  // accepted.
  return header->mba < geometry.macroblocks();
}

// SWI of a rectangular slice, then SEPB3.
bool ReadSliceWidth(BitReader& reader, const StreamMode& mode, const PictureGeometry& geometry, SegmentHeader* header) {
  if (mode.rectangular_slices) {
    header->width = static_cast<int>(reader.Read(qorv::SwiWidth(geometry.source_format))) + 1;
    // A slice may not run past the right edge. With 11 columns, address 20 starts in column 9, so
    // width 2 fits and 3 fails.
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
    // With 72 rows and previous row 30, number 2 gives row 34.
    if (row % NUMBERS == number) return row;
  }
  return -1;
}

bool ReadGobHeader(BitReader& reader, const PictureGeometry& geometry, bool with_flag, SegmentHeader* header,
                   int previous_row) {
  *header = SegmentHeader{};
  if (reader.Read(START_CODE_BITS) != 1) return false;
  header->gob_number = GobRow(static_cast<int>(reader.Read(5)), previous_row, geometry.mb_rows);
  reader.Skip(2);  // GFID
  header->quant = static_cast<int>(reader.Read(5));
  // Catches both the -1 of an unplaceable number and row 0.
  if (header->gob_number < 1 || !ValidQuant(header->quant)) return false;
  return ReadExtension(reader, with_flag, header) && !reader.overrun();
}

bool ReadSliceHeader(BitReader& reader, const StreamMode& mode, const PictureGeometry& geometry, bool with_flag,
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

// Has no start code, quantizer or extension to read, so those fields keep their defaults.
bool ReadFirstSliceHeader(BitReader& reader, const StreamMode& mode, const PictureGeometry& geometry,
                          SegmentHeader* header) {
  *header = SegmentHeader{};
  header->slice = true;
  return ReadSliceAddress(reader, geometry, header) && ReadSliceWidth(reader, mode, geometry, header) &&
         !reader.overrun();
}

std::size_t FindStartCode(const BitReader& reader, std::size_t from) {
  // Sixteen zeros and a one; slide bit by bit, counting the zeros seen.
  int zeros = 0;
  for (std::size_t at = from; at < reader.size(); ++at) {
    if (reader.BitAt(at) == 0) {
      ++zeros;
    } else {
      // Only the last 16 zeros belong to the code: 20 zeros from bit 100 give 104.
      if (zeros >= 16) return at - 16;
      zeros = 0;
    }
  }
  return reader.size();
}

}  // namespace qorvdec
