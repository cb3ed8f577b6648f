/*
 * Prepares a run on both sides of the context's creation: the error generator gets its time seed
 * before the options are scanned, so that the seed given with -1 prevails, and the scanned state
 * moves into the context afterwards.
 */
#include <ctime>
#include <utility>

#include "encoder/common/encoder_context.h"
#include "encoder/driver/command_line.h"
#include "encoder/motion/motion_estimation.h"
#include "encoder/resilience/error_injection.h"
#include "encoder/resilience/packet_assembler.h"

namespace qorv::encoder::driver {

void InitializeCoder(RunStart& start) {
  SeedErrorRandom(start.error_injection, static_cast<std::uint32_t>(std::time(nullptr)));
}

void StartContext(EncoderContext& e, RunStart&& start) {
  e.error_injection = start.error_injection;
  e.slice_state = std::move(start.slice_state);
  e.input = std::move(start.input);
  InitMotionEstimation(e.motion_search);
  if (e.settings.dp_mode) InstallPacketAssembler(e);
}

}  // namespace qorv::encoder::driver
