// Proportional quantizer control around the previous picture's mean quantizer, and the
// frame-skip buffer that drains at the target bit rate. All in single precision.
#include "encoder/rate/rate_control.h"

#include <climits>
#include <cstdio>

#include "encoder/macroblock/macroblock_syntax.h"

namespace qorv::encoder {

namespace {

// Integer part of a quantizer value, clamped to 1..31. Written so that NaN and infinities
// (a zero target frame rate) still give a defined quantizer.
int ClampQuant(float value) {
  if (!(value >= static_cast<float>(codec::MIN_QUANT))) return codec::MIN_QUANT;
  if (value >= static_cast<float>(codec::MAX_QUANT)) return codec::MAX_QUANT;
  return static_cast<int>(value);
}

}  // namespace

void ResetRateControl(RateControlState& rc) { rc = RateControlState{}; }

int PictureQuantizer(RateControlState& rc, const CoderSettings& settings, float mean_quant, std::FILE* out) {
  rc.target_bits = static_cast<float>(settings.bit_rate) / settings.target_rate;
  if (rc.last_bits != 0.0f)
    rc.global_adj = (rc.last_bits - rc.target_bits) / (2.0f * rc.target_bits);
  else
    rc.global_adj = 0.0f;
  const int q = ClampQuant((rc.global_adj + 1.0f) * mean_quant + 0.5f);
  std::fprintf(out, "Global adj = %.2f\n", rc.global_adj);
  std::fprintf(out, "meanQP = %.2f\tnewQP = %d\n", mean_quant, q);
  std::fprintf(out, "Target no. of bits: %.2f\n", rc.target_bits);
  return q;
}

int MacroblockQuantizer(const RateControlState& rc, const CoderSettings& settings, float mean_quant,
                        int coded_macroblocks, codec::Bits& bits) {
  ComputeTotal(bits);
  const float spent = static_cast<float>(bits.total);
  const float macroblocks = static_cast<float>(settings.mb_rows * settings.mb_columns);
  const float local = 12.0f * (spent - static_cast<float>(coded_macroblocks) * (rc.target_bits / macroblocks)) /
                      static_cast<float>(settings.bit_rate);
  return ClampQuant((1.0f + rc.global_adj + local) * mean_quant + 0.5f);
}

void SetLastPictureBits(RateControlState& rc, int bits) { rc.last_bits = static_cast<float>(bits); }

int BitsPerSourcePeriod(const CoderSettings& settings) {
  const float budget = static_cast<float>(settings.bit_rate) * settings.source_period;
  if (!(budget > static_cast<float>(INT_MIN))) return INT_MIN;
  if (budget >= static_cast<float>(INT_MAX)) return INT_MAX;
  return static_cast<int>(budget);
}

int ComputeFrameSkip(const CoderSettings& settings, int& buffer_bits, int picture_bits, std::FILE* err) {
  const int budget = BitsPerSourcePeriod(settings);
  // The command line refuses rates whose budget is below one bit; stay finite regardless.
  if (budget < 1) return 1;
  long long buffer = static_cast<long long>(buffer_bits) + picture_bits - budget;
  long long step = 1;
  if (buffer >= budget) {
    const long long drained = buffer / budget;
    buffer -= drained * budget;
    step += drained;
  }
  if (step > 256) std::fprintf(err, "Warning: frameskip > 256\n");
  buffer_bits = buffer < INT_MIN ? INT_MIN : static_cast<int>(buffer);
  return step > INT_MAX ? INT_MAX : static_cast<int>(step);
}

}  // namespace qorv::encoder
