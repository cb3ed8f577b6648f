// Class codes of the syntax elements handed to the bit writer; the packet assembler sorts and
// damages by them.
#pragma once

namespace qorv::encoder {

enum SyntaxElement : int {
  SE_NONE = -1,            // picture header fields, picture extension block, stuffing
  SE_PSC = 1,              // picture start code prefix (17 bits); end-of-picture element
  SE_START_CODE = 2,       // GOB or slice start code (17 bits)
  SE_GN = 3,
  SE_GFID = 5,
  SE_GQUANT = 6,
  SE_COD_A = 7,            // stored forms of SE_COD, alternating
  SE_COD_B = 8,
  SE_MCBPC = 9,
  SE_CBPY = 12,
  SE_DQUANT = 13,
  SE_MVD = 14,
  SE_INTRADC_A = 19,       // stored forms of SE_INTRADC, alternating
  SE_INTRADC_B = 20,
  SE_TCOEF = 21,
  SE_COD = 25,             // COD, or the joint COD and MCBPC code with reversible codes
  SE_INTRADC = 26,
  SE_SEPB1 = 30,
  SE_MBA = 31,
  SE_SEPB2 = 32,
  SE_SQUANT = 33,
  SE_SWI = 34,
  SE_SEPB3 = 35,
  SE_HEC_FLAG = 40,
  SE_HEC_TR = 41,
  SE_HEC_PTYPE = 42,
  SE_HEC_QUANT = 43,
};

}  // namespace qorv::encoder
