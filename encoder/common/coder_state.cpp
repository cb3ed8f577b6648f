/*
 * Fills the size fields of the run's settings from a source format code; an invalid code returns
 * false before any field is changed.
 */
#include "encoder/common/coder_state.h"

namespace qorv::encoder {

bool SetPictureSize(CoderSettings& settings, int source_format) {
  if (!codec::ValidSourceFormat(source_format)) return false;
  const codec::PictureGeometry g = codec::GeometryOf(source_format);
  settings.pels = g.pels;
  settings.lines = g.lines;
  settings.chroma_pels = g.chroma_pels;
  settings.chroma_lines = g.chroma_lines;
  settings.mb_columns = g.mb_columns;
  settings.mb_rows = g.mb_rows;
  return true;
}

}  // namespace qorv::encoder
