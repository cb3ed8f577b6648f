// Data partitioning: every video packet is held back, regrouped and written when the next
// packet begins or the picture ends.
#pragma once

#include <cstdint>

namespace qorv {

void ResetPacketAssembler();
void WriteBitsPartitioned(int count, std::uint32_t value, int error_flag, int element);
void EndPicturePacket();
void SetAssemblerStage(int stage);  // WriteMacroblockHeader sets 2 at every macroblock
int PacketCount();

}  // namespace qorv
