// Syntax-targeted error injection of option -1.
#pragma once

#include <cstdint>

#include "encoder/common/encoder_context.h"

namespace qorv {

void SeedErrorRandom(EncoderContext& e, std::uint32_t seed);
int ErrorRandom(EncoderContext& e);  // 0..32767

bool ErrorClassOn(EncoderContext& e, ErrorClass error_class);

// Damages the leading bits of an element of n bits; returns the value to write.
std::uint32_t InjectErrors(EncoderContext& e, std::uint32_t value, int n);

// InjectErrors when the class is on, counting the inverted bits under the class.
std::uint32_t InjectClassErrors(EncoderContext& e, ErrorClass error_class, std::uint32_t value, int n);

// The line of the bits inverted per class and in all, for the end of a run with -1.
void PrintInjectedBits(EncoderContext& e);

}  // namespace qorv
