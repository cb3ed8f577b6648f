// SNR measurement and the per-picture and final report blocks, on standard output.
#pragma once

#include <cstdio>

#include "codec/types.h"

namespace qorv::encoder::driver {

// Fills the three SNRs of source against reconstruction and prints them.
void ComputeSnr(std::FILE* out, const codec::Image& source, const codec::Image& reconstruction,
                codec::Results& results);
// Prints the SNR sums divided by n.
void PrintSnr(std::FILE* out, const codec::Results& results, int n);
// Prints the title, the macroblock counts divided by a and the bit counts divided by b.
void PrintBits(std::FILE* out, const char* title, const codec::Bits& bits, int a, int b);

void ClearResults(codec::Results& results);
// Adds the picture's SNRs and the mean quantizer of the picture just coded.
void AddResults(codec::Results& sum, const codec::Results& picture, float mean_quant);

}  // namespace qorv::encoder::driver
