// Plain and SSE2 paths of the per-macroblock sample loops; each pair gives the same results.
#pragma once

#include <cstdint>

#include "codec/types.h"

namespace qorv {

int ComputeCbpPlain(const MacroblockCoefficients& levels, int type);
int ComputeCbpSse2(const MacroblockCoefficients& levels, int type);

void ClipMacroblockPlain(MacroblockSamples& samples);
void ClipMacroblockSse2(MacroblockSamples& samples);

void StoreMacroblockPlain(int column, int row, const MacroblockSamples& samples, Image& image);
void StoreMacroblockSse2(int column, int row, const MacroblockSamples& samples, Image& image);

// Every other sample of 16 lines of the interpolated plane, from `first`, line step `stride`.
void PredictLumaPlain(const std::uint8_t* first, int stride, std::int32_t prediction[256]);
void PredictLumaSse2(const std::uint8_t* first, int stride, std::int32_t prediction[256]);

}  // namespace qorv
