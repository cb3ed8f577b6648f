// Macroblock header: COD, MCBPC, CBPY and DQUANT, in the normal or the reversible form.
#include "encoder/common/encoder_context.h"
#include "encoder/common/report_error.h"
#include "encoder/macroblock/macroblock_syntax.h"
#include "codec/code_tables.h"
#include "encoder/syntax/bit_writer.h"
#include "encoder/syntax/symbol_writers.h"
#include "encoder/syntax/syntax_element.h"

namespace qorv::encoder {

namespace {

// The 2-bit DQUANT code of a quantizer change -2..+2 (0 has none).
constexpr int DQUANT_CODE[5] = {1, 0, -1, 2, 3};

// Writes COD and MCBPC, or their merged reversible code; false when the macroblock is skipped.
bool WriteModeAndChroma(EncoderContext& e, int type, int cod, int cbp, codec::Bits& bits) {
  const bool p_picture = e.picture.coding_type == codec::PICTURE_INTER;
  if (e.settings.rvlc_mode) {
    const int code = codec::JointModeCode(e.picture.coding_type, type, cbp & 3, cod);
    if (code < 0) ReportError("Illegal macroblock type %d for the joint mode code\n", type);
    bits.mcbpc += WriteUniversal(e.bit_writer, code, -1, SE_COD);
    return !(p_picture && cod == 1);
  }
  if (p_picture) {
    e.bit_writer.Put(1, static_cast<std::uint32_t>(cod), -1, SE_COD);
    bits.cod += 1;
    if (cod == 1) return false;
  }
  bits.mcbpc += p_picture ? WriteMcbpcInter(e.bit_writer, cbp, type) : WriteMcbpcIntra(e.bit_writer, cbp, type);
  return true;
}

void WriteDquant(BitWriter& out, int dquant, codec::Bits& bits) {
  if (dquant < -2 || dquant > 2 || dquant == 0) ReportError("Invalid DQUANT\n");
  out.Put(2, static_cast<std::uint32_t>(DQUANT_CODE[dquant + 2]), -1, SE_DQUANT);
  bits.dquant_bits += 2;
}

}  // namespace

void WriteMacroblockHeader(EncoderContext& e, int type, int cod, int cbp, codec::Bits& bits) {
  if (BitSink* partitions = e.bit_writer.partition_sink()) partitions->MacroblockStarts();
  if (!WriteModeAndChroma(e, type, cod, cbp, bits)) return;
  bits.cbpy += WriteCbpy(e.bit_writer, cbp, type);
  if (type == codec::INTER_Q || type == codec::INTRA_Q) WriteDquant(e.bit_writer, e.picture.dquant, bits);
}

}  // namespace qorv::encoder
