// Inverts the leading bits of elements of the chosen syntax classes as they are written.
#include "encoder/resilience/error_injection.h"

#include <bit>
#include <cstdio>

#include "encoder/resilience/packet_assembler.h"
#include "encoder/common/encoder_context.h"

namespace qorv {

namespace {

// The class flags in mask-character order.
bool* ClassFlag(EncoderContext& e, ErrorClass error_class) {
  bool* const flags[] = {&e.error_injection.err_pict_head, &e.error_injection.err_gob_head,
                         &e.error_injection.err_cod_mcbp,  &e.error_injection.err_cbpy,
                         &e.error_injection.err_mvect,     &e.error_injection.err_dct};
  return flags[static_cast<int>(error_class)];
}

constexpr ErrorClass ALL_CLASSES[] = {ErrorClass::PICT_HEAD, ErrorClass::GOB_HEAD,
                                      ErrorClass::COD_MCBP,  ErrorClass::CBPY,
                                      ErrorClass::MVECT,     ErrorClass::DCT};

constexpr const char* CLASS_NAMES[] = {"picture header", "GOB header", "COD+MCBPC", "CBPY", "vectors", "DCT"};

}  // namespace

bool ErrorClassOn(EncoderContext& e, ErrorClass error_class) { return *ClassFlag(e, error_class); }

std::uint32_t InjectErrors(EncoderContext& e, std::uint32_t value, int n) {
  if (PacketCount(e) < e.error_injection.first_damaged_gob) return value;
  if (n <= 0) return value;
  // The target walks down an 8-bit window from the element's first bit; an element wider
  // than 8 bits starts outside it and cannot change, though its trials still draw.
  std::uint32_t target = n <= 8 ? 1u << (n - 1) : 0u;
  for (int trial = 0; trial < n; ++trial) {
    int q = 1000 * ErrorRandom(e) / 32600;
    if (q > e.error_injection.error_probability) continue;
    value ^= target;
    target >>= 1;
    if (e.error_injection.single_error) {
      // One inverted bit in the whole run: no further trial of this element may hit either.
      for (ErrorClass error_class : ALL_CLASSES) *ClassFlag(e, error_class) = false;
      break;
    }
  }
  return value;
}

std::uint32_t InjectClassErrors(EncoderContext& e, ErrorClass error_class, std::uint32_t value, int n) {
  if (!ErrorClassOn(e, error_class)) return value;
  const std::uint32_t damaged = InjectErrors(e, value, n);
  e.error_injection.flipped_bits[static_cast<int>(error_class)] += std::popcount(damaged ^ value);
  return damaged;
}

void PrintInjectedBits(EncoderContext& e) {
  std::int64_t all = 0;
  std::fprintf(e.err, "-1 flipped bits:");
  for (ErrorClass error_class : ALL_CLASSES) {
    const std::int64_t count = e.error_injection.flipped_bits[static_cast<int>(error_class)];
    std::fprintf(e.err, " %s %lld,", CLASS_NAMES[static_cast<int>(error_class)], static_cast<long long>(count));
    all += count;
  }
  std::fprintf(e.err, " in all %lld\n", static_cast<long long>(all));
}

}  // namespace qorv
