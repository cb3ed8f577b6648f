/*
 * Copies the decoder's picture size, neighbour flags and code mode into the process-wide qorv
 * records, so a later call replaces what an earlier picture set.
 */
#include "decoder/shared_state.h"

#include "encoder/common/coder_state.h"
#include "encoder/transform/transform.h"
#include "codec/vector_field.h"

namespace qorvdec {

PictureGeometry UseGeometry(int source_format) {
  // The cosine table is all zero until built; one entry tells.
  if (qorv::inverse_dct_table.c[0][0] == 0.0) qorv::InitInverseDct();
  // Has to run before the sizes are read back from settings below, or the returned geometry would
  // be the previous picture's.
  qorv::SetPictureSize(source_format);
  qorv::pict.source_format = source_format;
  const qorv::CoderSettings& s = qorv::settings;
  return PictureGeometry{source_format, s.pels, s.lines, s.chroma_pels, s.chroma_lines, s.mb_columns, s.mb_rows};
}

void UseNeighbourFlags(bool first_in_row, bool last_in_row, bool new_segment) {
  qorv::scan.first_in_row = first_in_row;
  qorv::scan.last_in_row = last_in_row;
  qorv::scan.new_segment = new_segment;
}

void UseReversibleCodes(bool on) { qorv::settings.rvlc_mode = on; }

void ClearVectorField() { qorv::PrepareMV(); }

}  // namespace qorvdec
