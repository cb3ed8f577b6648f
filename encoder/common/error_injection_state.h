// What the syntax-targeted error injection of option -1 damages, and its generator state.
#pragma once

#include <cstdint>

namespace qorv::encoder {

struct ErrorInjectionState {
  bool err_pict_head = false;
  bool err_gob_head = false;
  bool err_cod_mcbp = false;
  bool err_cbpy = false;
  bool err_mvect = false;
  bool err_dct = false;
  bool single_error = false;
  int first_damaged_gob = 0;
  int error_seed = 0;
  int error_probability = 0;
  std::uint32_t random_state = 0;
  bool requested = false;  // -1 was given: the run ends with a line of the counts below
  std::int64_t flipped_bits[6] = {};  // bits inverted per class, in ErrorClass order
};

// The six classes an element can be damaged under, in the order of the -1 mask characters.
enum class ErrorClass : int { PICT_HEAD, GOB_HEAD, COD_MCBP, CBPY, MVECT, DCT };

// The error flag of the picture header's fields and of the picture's byte stuffing.
inline int PictureErrorFlag(const ErrorInjectionState& s) { return s.err_pict_head ? 1 : 0; }

}  // namespace qorv::encoder
