// Picture, GOB and slice header writers. Each returns the bits it wrote.
#pragma once

namespace qorv {

int WritePictureHeader();
int WritePictureExtension();
int WriteGobHeader(int gn, int quant);
int WriteSliceHeader(int mba, int quant);
int WriteFirstSliceHeader(int mba);
int MbaWidth();
int SwiWidth();

}  // namespace qorv
