#include <ctime>

#include "encoder/common/coder_state.h"
#include "encoder/driver/command_line.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/transform/transform.h"
#include "encoder/resilience/error_injection.h"
#include "encoder/resilience/packet_assembler.h"
#include "encoder/syntax/bit_writer.h"

namespace qorv {

void InitializeCoder() {
  ResetPacketAssembler();
  ResetErrorInjection();
  ResetCoderState();
  SeedErrorRandom(static_cast<std::uint32_t>(std::time(nullptr)));
  InitBitWriter();
  InitMotionEstimation();
  InitInverseDct();
}

}  // namespace qorv
