// The byte stuffing of a picture.
#include "encoder/syntax/bit_writer.h"

#include "encoder/syntax/syntax_element.h"

namespace qorv::encoder {

// With 3 bits pending, 5 zeros are written; with none pending, the difference is 8 and nothing is
// written, so no full zero byte is added.
int FlushBits(BitWriter& out, int error_flag) {
  std::uint8_t pending = 0;
  const int stuffing = 8 - out.PeekPending(&pending);
  if (stuffing == 8) return 0;
  out.Put(stuffing, 0, error_flag, SE_NONE);
  return stuffing;
}

int FlushBits(EncoderContext& e) { return FlushBits(e.bit_writer, PictureErrorFlag(e.error_injection)); }

}  // namespace qorv::encoder
