// Syntax-targeted error injection of option -1.
#pragma once

#include <cstdint>
#include <cstdio>

#include "encoder/common/error_injection_state.h"

namespace qorv::encoder {

void SeedErrorRandom(ErrorInjectionState& s, std::uint32_t seed);
int ErrorRandom(ErrorInjectionState& s);  // 0..32767

bool ErrorClassOn(ErrorInjectionState& s, ErrorClass error_class);

// Damages the leading bits of an element of n bits; returns the value to write. Nothing is
// damaged before packet first_damaged_gob: `packets_written` is the count so far.
std::uint32_t InjectErrors(ErrorInjectionState& s, int packets_written, std::uint32_t value, int n);

// InjectErrors when the class is on, counting the inverted bits under the class.
std::uint32_t InjectClassErrors(ErrorInjectionState& s, int packets_written, ErrorClass error_class,
                                std::uint32_t value, int n);

// The line of the bits inverted per class and in all, for the end of a run with -1.
void PrintInjectedBits(const ErrorInjectionState& s, std::FILE* err);

}  // namespace qorv::encoder
