// Picture layer: the baseline PTYPE or PLUSPTYPE header (with the fields of the optional modes
// this decoder reads: custom picture clock, ETR, slice submodes, a custom format of one of the
// five sizes, rounding type) and the PEI/PSUPP block in which this kit's encoder announces
// data partitioning and the header extension flag.
#pragma once

#include "decoder/syntax/bit_reader.h"
#include "codec/types.h"

namespace qorv::decoder {

// What a picture header establishes for the pictures after it.
struct StreamMode {
  int source_format = 0;  // 1..5; 0 before the first good header
  bool extended_ptype = false;
  bool custom_clock = false;  // custom picture clock frequency: ETR follows in every header
  bool slice_mode = false;
  bool rectangular_slices = false;
  bool arbitrary_order = false;
  bool isd_mode = false;
  bool has_psupp = false;  // the kit's extension byte was present
  int dp_submode = 0;
  bool partitioned = false;  // submodes other than 0 regroup each packet into partitions
  bool reversible = false;   // submode 5: reversible codes
  bool hec_mode = false;
};

struct PictureHeader {
  int temporal_reference = 0;
  int coding_type = 0;  // PICTURE_INTRA or PICTURE_INTER
  int quant = 0;
  bool format_sent = false;  // the header holds the source format (not a PLUSPTYPE without UFEP)
  int rounding = 0;          // rounding type of the half-pel averages (PLUSPTYPE only)
  // The first optional mode the header announces that this decoder does not implement; the
  // header is then refused (a damaged header may look like this too).
  const char* unsupported_mode = nullptr;
  StreamMode mode;
};

// Reads the header at the reader (which stands on the picture start code). `previous` supplies
// the fields a PLUSPTYPE header without UFEP leaves out. False for a header this decoder cannot
// use: broken fixed bits, modes it does not implement (named in unsupported_mode), impossible
// values.
bool ReadPictureHeader(BitReader& reader, const StreamMode& previous, PictureHeader* header);

// Picture start code and GN 0: 22 bits.
constexpr int PSC_BITS = 22;

// A quantizer field (PQUANT, GQUANT, a header extension's copy) of a usable header.
inline bool ValidQuant(int quant) { return quant >= codec::MIN_QUANT && quant <= codec::MAX_QUANT; }

}  // namespace qorv::decoder
