#include "decoder/syntax/gob_emulation.h"

#include "decoder/syntax/bit_reader.h"
#include "codec/types.h"

namespace qorv::decoder {

bool IsGobHeaderOfPicture(const std::uint8_t* at, std::size_t bytes, const PictureHeader& current) {
  const StreamMode& mode = current.mode;
  // Only pictures of more than 32 rows have GOB numbers that wrap; slices have no GN.
  if (mode.slice_mode || mode.source_format < codec::CIF4 || bytes == 0) return false;
  BitReader reader(at, bytes);
  reader.Skip(PSC_BITS);  // GBSC and the number's low bits, 0
  if (reader.Read(2) != 0 || !ValidQuant(static_cast<int>(reader.Read(5)))) return false;  // GFID, GQUANT
  if (mode.hec_mode) {
    // Every GOB header of the picture repeats its TR and type.
    if (!reader.ReadFlag()) return false;
    const bool same_tr = reader.Read(8) == static_cast<std::uint32_t>(current.temporal_reference);
    const bool same_type = reader.Read(1) == static_cast<std::uint32_t>(current.coding_type);
    return same_tr && same_type && ValidQuant(static_cast<int>(reader.Read(5))) && !reader.overrun();
  }
  // Without the copies: the next picture of the stream has a header of the same format.
  BitReader again(at, bytes);
  PictureHeader next;
  return !(ReadPictureHeader(again, mode, &next) && next.mode.source_format == mode.source_format);
}

}  // namespace qorv::decoder
