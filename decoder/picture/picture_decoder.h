// One coded picture: its header (or the header extension copies that stand in for a damaged
// one), its GOBs, slices or packets with resynchronisation at each start code; what they
// decoded and where they were damaged go to the concealment (decoder/conceal), which fills
// the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "decoder/picture/decoder_context.h"
#include "decoder/syntax/damage_checks.h"
#include "codec/picture_geometry.h"
#include "codec/vector_field.h"

namespace qorv::decoder {

// One GOB run, slice or packet as the log reports it.
struct SegmentRecord {
  bool slice = false;
  int number = 0;  // GN, or the MBA of a slice
  int macroblocks = 0;
  bool damaged = false;
  int width = 0;   // of a rectangular slice in macroblocks; 0: raster order
};

struct DecodedPicture {
  std::shared_ptr<codec::Image> image;  // also the context's reference until the next picture
  codec::PictureGeometry geometry;
  int temporal_reference = 0;
  int coding_type = 0;
  int quant = 0;
  std::size_t bits = 0;
  bool header_recovered = false;  // from a header extension copy
  bool rebuilt = false;           // its start code was lost: all of it from the copies
  bool size_corrected = false;    // its header gave another picture size than the run's
  bool tr_corrected = false;      // its header's TR disagreed with two copies: theirs is taken
  bool tr_confirmed = false;      // a header extension copy repeats its TR
  bool tr_unknown = false;        // no header nor copy: the one of the picture before stands in
  std::size_t rest_bit = 0;       // >0: a picture whose start code was lost begins at this bit
  bool repeated = false;          // the same bytes as the picture before: handed on, not decoded
  int concealed = 0;  // macroblocks concealed
  ConcealCounts concealing;  // the concealed ones by method
  std::vector<ConcealedMacroblock> concealed_at;  // each concealed one, in raster order
  FillDecision fill;         // how the concealment judged the picture's reference, and why
  CheckCounts detected;      // damaged segments by the check that found them
  std::vector<SegmentRecord> segments;
  std::vector<std::size_t> unusable_before;  // bits of the unusable pictures since the last decoded one
};

// No macroblock concealed, no segment damaged, the header as sent.
inline bool DecodedWithoutFault(const DecodedPicture& p) {
  if (p.concealed > 0 || p.header_recovered || p.size_corrected || p.tr_corrected) return false;
  for (const SegmentRecord& s : p.segments) {
    if (s.damaged) return false;
  }
  return true;
}

// Decodes the picture whose data (from its start code on) is `data`; the picture becomes the
// context's reference. With `from_bit` > 0 the picture is rebuilt from the header extension
// copy of the GOB or slice header at that bit (a `rest_bit` of the picture before), or else
// with the header of the picture before. False when nothing usable was found.
bool DecodePicture(DecoderContext& context, const std::uint8_t* data, std::size_t bytes, std::size_t from_bit,
                   DecodedPicture* picture);

}  // namespace qorv::decoder
