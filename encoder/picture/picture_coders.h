// INTRA and P picture coders and the macroblock coders the slice walks reuse.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/types.h"

namespace qorv {

ImagePtr CodeIntraPicture(const Image& source, int qp, Bits& bits);
void CodeIntraMacroblock(int column, int row, int type, const Image& source, int qp, Bits& bits,
                         Image& reconstruction);

// What the P-picture coder holds while it codes one picture: the reference (the previous
// reconstruction, set by the sequence loop) and its interpolated luminance.
struct InterPictureState {
  const Image* reference = nullptr;
  std::vector<std::uint8_t> interpolated;
};
extern InterPictureState inter_picture;

// The reference of the next P picture, set by the sequence loop before CodeInterPicture.
void SetReferencePicture(const Image* reference);
void CodeInterPicture(const Image& source, int qp, Bits& bits, Image& reconstruction);
void ScanPicture(const Image& source, Bits& bits, Image& reconstruction);
void CodeMacroblock(int column, int row, int type, const Image& source, Bits& bits,
                    Image& reconstruction, int* cbp);
int ComputeDquant(int column, int type);
int ApplyQuantChange(int type);

}  // namespace qorv
