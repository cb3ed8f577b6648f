#include <ctime>

#include "encoder/common/encoder_context.h"
#include "encoder/driver/command_line.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/resilience/error_injection.h"
#include "encoder/syntax/bit_writer.h"

namespace qorv {

void InitializeCoder(EncoderContext& e) {
  SeedErrorRandom(e.error_injection, static_cast<std::uint32_t>(std::time(nullptr)));
  InitMotionEstimation(e.motion_search);
}

}  // namespace qorv
