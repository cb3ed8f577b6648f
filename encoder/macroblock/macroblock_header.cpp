// Macroblock header: COD, MCBPC, CBPY and DQUANT, in the normal or the reversible form.
#include "encoder/common/coder_state.h"
#include "encoder/common/report_error.h"
#include "encoder/macroblock/macroblock_syntax.h"
#include "encoder/resilience/packet_assembler.h"
#include "encoder/syntax/bit_writer.h"
#include "encoder/syntax/symbol_writers.h"
#include "encoder/syntax/syntax_element.h"

namespace qorv {

namespace {

// The 2-bit DQUANT code of a quantizer change -2..+2 (0 has none).
constexpr int kDquantCode[5] = {1, 0, -1, 2, 3};

// Writes COD and MCBPC, or their merged reversible code; false when the macroblock is skipped.
bool WriteModeAndChroma(int type, int cod, int cbp, Bits& bits) {
  const bool inter_picture = pict.coding_type == PICTURE_INTER;
  if (settings.rvlc_mode) {
    bits.mcbpc += WriteUniversal(JointModeCode(pict.coding_type, type, cbp & 3, cod), -1, SE_COD);
    return !(inter_picture && cod == 1);
  }
  if (inter_picture) {
    WriteBits(1, static_cast<std::uint32_t>(cod), -1, SE_COD);
    bits.cod += 1;
    if (cod == 1) return false;
  }
  bits.mcbpc += inter_picture ? WriteMcbpcInter(cbp, type) : WriteMcbpcIntra(cbp, type);
  return true;
}

void WriteDquant(Bits& bits) {
  const int dquant = pict.dquant;
  if (dquant < -2 || dquant > 2 || dquant == 0) ReportError("Invalid DQUANT\n");
  WriteBits(2, static_cast<std::uint32_t>(kDquantCode[dquant + 2]), -1, SE_DQUANT);
  bits.dquant_bits += 2;
}

}  // namespace

void WriteMacroblockHeader(int type, int cod, int cbp, Bits& bits) {
  if (settings.dp_mode) SetAssemblerStage(2);
  if (!WriteModeAndChroma(type, cod, cbp, bits)) return;
  bits.cbpy += WriteCbpy(cbp, type);
  if (type == INTER_Q || type == INTRA_Q) WriteDquant(bits);
}

}  // namespace qorv
