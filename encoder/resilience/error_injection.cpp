// Inverts the leading bits of elements of the chosen syntax classes as they are written.
#include "encoder/resilience/error_injection.h"

#include <bit>
#include <cstdio>


namespace qorv::encoder {

namespace {

// The class flags in mask-character order.
bool* ClassFlag(ErrorInjectionState& s, ErrorClass error_class) {
  bool* const flags[] = {&s.err_pict_head, &s.err_gob_head, &s.err_cod_mcbp,
                         &s.err_cbpy,      &s.err_mvect,    &s.err_dct};
  return flags[static_cast<int>(error_class)];
}

constexpr ErrorClass ALL_CLASSES[] = {ErrorClass::PICT_HEAD, ErrorClass::GOB_HEAD,
                                      ErrorClass::COD_MCBP,  ErrorClass::CBPY,
                                      ErrorClass::MVECT,     ErrorClass::DCT};

constexpr const char* CLASS_NAMES[] = {"picture header", "GOB header", "COD+MCBPC", "CBPY", "vectors", "DCT"};

}  // namespace

bool ErrorClassOn(ErrorInjectionState& s, ErrorClass error_class) { return *ClassFlag(s, error_class); }

std::uint32_t InjectErrors(ErrorInjectionState& s, int packets_written, std::uint32_t value, int n) {
  if (packets_written < s.first_damaged_gob) return value;
  if (n <= 0) return value;
  // The target walks down an 8-bit window from the element's first bit; an element wider
  // than 8 bits starts outside it and cannot change, though its trials still draw.
  std::uint32_t target = n <= 8 ? 1u << (n - 1) : 0u;
  for (int trial = 0; trial < n; ++trial) {
    int q = 1000 * ErrorRandom(s) / 32600;
    if (q > s.error_probability) continue;
    value ^= target;
    target >>= 1;
    if (s.single_error) {
      // One inverted bit in the whole run: no further trial of this element may hit either.
      for (ErrorClass error_class : ALL_CLASSES) *ClassFlag(s, error_class) = false;
      break;
    }
  }
  return value;
}

std::uint32_t InjectClassErrors(ErrorInjectionState& s, int packets_written, ErrorClass error_class,
                                std::uint32_t value, int n) {
  if (!ErrorClassOn(s, error_class)) return value;
  const std::uint32_t damaged = InjectErrors(s, packets_written, value, n);
  s.flipped_bits[static_cast<int>(error_class)] += std::popcount(damaged ^ value);
  return damaged;
}

void PrintInjectedBits(const ErrorInjectionState& s, std::FILE* err) {
  std::int64_t all = 0;
  std::fprintf(err, "-1 flipped bits:");
  for (ErrorClass error_class : ALL_CLASSES) {
    const std::int64_t count = s.flipped_bits[static_cast<int>(error_class)];
    std::fprintf(err, " %s %lld,", CLASS_NAMES[static_cast<int>(error_class)], static_cast<long long>(count));
    all += count;
  }
  std::fprintf(err, " in all %lld\n", static_cast<long long>(all));
}

}  // namespace qorv::encoder
