// Placeholders until prediction, motion estimation and the P-picture coder land; each is
// removed as its real one arrives.
#include "encoder/macroblock/motion_estimation.h"
#include "encoder/macroblock/picture_coders.h"

namespace qorv {

void InitMotionEstimation() {}
void SetReferencePicture(const Image*) {}
void CodeInterPicture(const Image& source, int, Bits& bits, Image& reconstruction) {
  bits = Bits{};
  reconstruction = source;
}

}  // namespace qorv
