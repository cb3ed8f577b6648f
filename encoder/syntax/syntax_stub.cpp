// Placeholders until the bitstream writers land; each is removed as its real one arrives.
#include "encoder/syntax/bit_writer.h"
#include "encoder/syntax/headers.h"
#include "encoder/syntax/symbol_writers.h"

namespace qorv {

int WritePictureHeader() { return 0; }
int WritePictureExtension() { return 0; }
int WriteGobHeader(int, int) { return 0; }
int WriteSliceHeader(int, int) { return 0; }
int WriteFirstSliceHeader(int) { return 0; }
int MbaWidth() { return 0; }
int SwiWidth() { return 0; }

int WriteMcbpcIntra(int, int) { return 0; }
int WriteMcbpcInter(int, int) { return 0; }
int WriteCbpy(int, int) { return 0; }
int WriteMvd(int) { return 0; }
int WriteTcoef(int, int, int) { return 0; }
int WriteTcoefEscape(int, int, bool, int) { return 0; }
int WriteUniversal(int, int, int) { return 0; }
int WriteSignedUniversal(int, int, int) { return 0; }
int WriteTcoefRvlc(int, int, int, bool) { return 0; }
int WriteTcoefRvlcEscape(int, int, bool, int) { return 0; }
int TcoefRank(int, int, int) { return 0; }
int JointModeCode(int, int, int, int) { return 0; }

}  // namespace qorv
