// Everything one decoding run keeps from picture to picture, passed to every stage.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "decoder/conceal/concealment.h"
#include "decoder/syntax/code_tables.h"
#include "decoder/syntax/damage_checks.h"
#include "decoder/syntax/partitioned_packet.h"
#include "decoder/syntax/picture_header.h"
#include "codec/types.h"
#include "codec/vector_field.h"

namespace qorv::decoder {

// Whether GOB and slice headers end with the header extension flag. The kit's encoder always
// writes it; plain H.263 never does. A stream without the extension byte tells only by trial.
enum class HeaderForm { UNKNOWN, WITH_FLAG, PLAIN };

struct DamageSummary {
  int pictures = 0;            // pictures decoded
  int unusable_pictures = 0;   // picture data that arrived but gave no picture
  int recovered_headers = 0;   // picture headers (or their TR or size) taken from copies or the run
  int damaged_segments = 0;    // GOBs, slices or packets where decoding failed
  int concealed_macroblocks = 0;
  int rebuilt_pictures = 0;    // pictures whose start code was lost, rebuilt from a copy
  ConcealCounts concealing;    // the concealed macroblocks by method
  CheckCounts found;           // the damaged segments by the check that found them
  bool Any() const {
    return unusable_pictures + recovered_headers + damaged_segments + concealed_macroblocks + rebuilt_pictures > 0;
  }
};

struct DecoderContext {
  CodeTables tables = BuildCodeTables();
  StreamMode mode;  // of the last usable picture header
  int last_temporal_reference = 0;  // of the last decoded picture
  int last_quant = 0;
  int run_format = 0;  // the run's one picture size (trace, first headers' vote); 0 until known
  HeaderForm form = HeaderForm::UNKNOWN;
  std::shared_ptr<codec::Image> reference;  // the last decoded picture
  // The pictures before it, newest last: each is reused as a picture buffer once nobody else
  // holds it (the placement and the output keep a few pictures for a while).
  std::vector<std::shared_ptr<codec::Image>> retired;
  codec::VectorField vectors;               // of the picture being decoded
  codec::VectorField previous_vectors;      // of the picture before: candidates for concealment
  ConcealMethod conceal_method = ConcealMethod::BEST;
  DamageSummary damage;
  // Pictures refused because their header announces a mode this decoder does not implement.
  const char* refused_mode = nullptr;  // the first such mode
  int refused_pictures = 0;
  std::vector<std::size_t> unusable_bits;  // of each unusable picture since the last decoded one
  std::vector<PacketMacroblock> packet;    // the records of the partitioned packet being decoded
};

}  // namespace qorv::decoder
