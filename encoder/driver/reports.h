// SNR measurement and the per-picture and final report blocks, on standard output.
#pragma once

#include "codec/types.h"
#include "encoder/common/encoder_context.h"

namespace qorv {

// Fills the three SNRs of source against reconstruction and prints them.
void ComputeSnr(EncoderContext& e, const Image& source, const Image& reconstruction, Results& results);
// Prints the SNR sums divided by n.
void PrintSnr(EncoderContext& e, const Results& results, int n);
// Prints the title, the macroblock counts divided by a and the bit counts divided by b.
void PrintBits(EncoderContext& e, const char* title, const Bits& bits, int a, int b);

void ClearResults(Results& results);
// Adds the picture's SNRs and the mean quantizer of the picture just coded.
void AddResults(EncoderContext& e, Results& sum, const Results& picture);

}  // namespace qorv
