// The picture's bit statistics: clearing, summing over pictures, and the total.
#include "encoder/macroblock/macroblock_syntax.h"

namespace qorv::encoder {

void ClearBits(codec::Bits& bits) { bits = codec::Bits{}; }

void AddBits(codec::Bits& sum, const codec::Bits& bits) {
  sum.coeff_y += bits.coeff_y;
  sum.coeff_c += bits.coeff_c;
  sum.vectors += bits.vectors;
  sum.cbpy += bits.cbpy;
  sum.mcbpc += bits.mcbpc;
  sum.modb += bits.modb;
  sum.cod += bits.cod;
  sum.header += bits.header;
  sum.dquant_bits += bits.dquant_bits;
  sum.total += bits.total;
  sum.no_inter += bits.no_inter;
  sum.no_inter4v += bits.no_inter4v;
  sum.no_intra += bits.no_intra;
}

// The macroblock counts are not bits and stay out of the total.
void ComputeTotal(codec::Bits& bits) {
  bits.total = bits.coeff_y + bits.coeff_c + bits.vectors + bits.cbpy + bits.mcbpc + bits.modb +
               bits.cod + bits.header + bits.dquant_bits;
}

}  // namespace qorv::encoder
