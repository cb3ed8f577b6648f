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


}  // namespace qorv
