// Placeholders until the transform, macroblock layer and INTRA coder land; each is removed
// as its real one arrives.
#include "encoder/macroblock/macroblock_syntax.h"
#include "encoder/macroblock/picture_coders.h"
#include "encoder/macroblock/transform.h"

namespace qorv {

ImagePtr CodeIntraPicture(const Image& source, int, Bits& bits) {
  bits = Bits{};
  return std::make_unique<Image>(source);
}
void CodeIntraMacroblock(int, int, int, const Image&, int, Bits&, Image&) {}

}  // namespace qorv
