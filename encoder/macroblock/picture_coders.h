// INTRA and P picture coders and the macroblock coders the slice walks reuse.
#pragma once

#include "encoder/common/types.h"

namespace qorv {

ImagePtr CodeIntraPicture(const Image& source, int qp, Bits& bits);
void CodeIntraMacroblock(int column, int row, int type, const Image& source, int qp, Bits& bits,
                         Image& reconstruction);

// The reference of the next P picture, set by the sequence loop before CodeInterPicture.
void SetReferencePicture(const Image* reference);
void CodeInterPicture(const Image& source, int qp, Bits& bits, Image& reconstruction);
void ScanPicture(const Image& source, Bits& bits, Image& reconstruction);
void CodeMacroblock(int column, int row, int type, const Image& source, Bits& bits,
                    Image& reconstruction, int* cbp);
int ComputeDquant(int column, int type);
int ApplyQuantChange(int type);

}  // namespace qorv
