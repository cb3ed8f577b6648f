// Whether a damaged picture's lost macroblocks are better filled from the previous picture or
// from their own surroundings, judged from the macroblocks that did decode. A temporal fill
// from a reference that looks nothing like the picture (after a scene cut, a black lead-in,
// or in a P picture the encoder mostly coded INTRA) leaves wrong patches until the next
// INTRA update; a spatial fill in a continuous scene blurs what the reference had right.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/picture_geometry.h"
#include "codec/vector_field.h"
#include "codec/types.h"

namespace qorv::decoder {

enum class FillKind : std::uint8_t { NONE, TEMPORAL, SPATIAL };

// Why the fill was chosen, in the order the test asks.
enum class FillReason : std::uint8_t {
  NOTHING_LOST,     // no macroblock to fill
  METHOD,           // -conceal copy or motion: always the previous picture
  NO_REFERENCE,     // no previous picture to fill from
  FEW_DECODED,      // too little decoded to judge: the previous picture is the safer guess
  LIKE_PREVIOUS,    // INTRA picture: its decoded macroblocks match the previous picture
  UNLIKE_PREVIOUS,  // INTRA picture: they differ from it more than it differs from itself
  MOSTLY_INTER,     // P picture: most decoded macroblocks are predicted
  MOSTLY_INTRA,     // P picture: most decoded macroblocks are INTRA
};

constexpr int FILL_REASONS = 8;

struct FillDecision {
  FillKind fill = FillKind::NONE;
  FillReason reason = FillReason::NOTHING_LOST;
};

const char* FillKindName(FillKind fill);
const char* FillReasonName(FillReason reason);

struct FillEvidence {
  const codec::PictureGeometry* geometry = nullptr;
  const std::vector<std::uint8_t>* states = nullptr;  // per macroblock, MacroblockState
  const codec::VectorField* vectors = nullptr;         // the picture's: the decoded macroblocks' types
  const codec::Image* picture = nullptr;
  const codec::Image* reference = nullptr;  // null when there is none
  int coding_type = codec::PICTURE_INTER;
};

// The fill for `best`; the other methods always fill temporally where there is a reference.
FillDecision ChooseFill(const FillEvidence& evidence);

}  // namespace qorv::decoder
