// The vector field of the current P picture and its border entries.
#include "codec/vector_field.h"

#include <new>

#include "encoder/common/coder_state.h"
#include "encoder/common/report_error.h"

namespace qorv {

VectorField vector_field;

void PrepareMV() {
  const int columns = settings.mb_columns;
  vector_field.rows = settings.mb_rows + 1;
  try {
    vector_field.entries.assign(static_cast<std::size_t>(vector_field.rows) * VECTOR_FIELD_COLUMNS,
                                MotionVector{});
  } catch (const std::bad_alloc&) {
    ReportError("MV allocation is failed: PrepareMV()\n");
  }
  // The row above the picture marks "no vector" for the prediction; the side columns give
  // zero vectors. Both are typed INTRA so they are never mistaken for coded macroblocks.
  for (int c = 1; c <= columns; ++c) {
    MotionVector& above = vector_field.At(0, c);
    above = MotionVector{NO_VECTOR, NO_VECTOR, 0, 0, 0, INTRA};
  }
  for (int r = 0; r < vector_field.rows; ++r) {
    vector_field.At(r, 0) = MotionVector{0, 0, 0, 0, 0, INTRA};
    vector_field.At(r, columns + 1) = MotionVector{0, 0, 0, 0, 0, INTRA};
  }
}

void FreeVectorField() {
  vector_field.rows = 0;
  vector_field.entries.clear();
  vector_field.entries.shrink_to_fit();
}

}  // namespace qorv
