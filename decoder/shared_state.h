// The encoder routines this decoder shares (inverse transform, prediction, vector prediction,
// header field widths) read the encoder's process-wide records. This is the one place where
// the decoder sets them, from the picture it decodes.
#pragma once

namespace qorvdec {

struct PictureGeometry {
  int source_format = 0;
  int pels = 0;
  int lines = 0;
  int chroma_pels = 0;
  int chroma_lines = 0;
  int mb_columns = 0;
  int mb_rows = 0;
  int macroblocks() const { return mb_columns * mb_rows; }
};

// Picture sizes and the header field widths of a valid format 1..5; builds the inverse DCT
// table on first use.
PictureGeometry UseGeometry(int source_format);

// Vector prediction state of the macroblock about to be decoded.
void UseNeighbourFlags(bool first_in_row, bool last_in_row, bool new_segment);

// Reversible codes send vectors without prediction.
void UseReversibleCodes(bool on);

// A fresh vector field for the picture.
void ClearVectorField();

}  // namespace qorvdec
