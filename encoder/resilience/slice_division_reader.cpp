// The slice division scheme file: the slice count on the first line, then one rectangle
// per line as "first_row first_column width height" in macroblocks. The rectangles must
// lie inside the picture and cover it exactly once.
#include <fstream>
#include <vector>

#include "encoder/common/report_error.h"
#include "encoder/resilience/slice_line_reader.h"
#include "encoder/resilience/slice_scheme.h"

namespace qorv::encoder {
namespace {

// Width and height of at least one macroblock, and no macroblock outside the picture.
bool InsidePicture(const CoderSettings& settings, const SliceRect& rect) {
  return rect.width > 0 && rect.height > 0 && rect.first_row >= 0 && rect.first_column >= 0 &&
         rect.first_row <= settings.mb_rows - rect.height &&
         rect.first_column <= settings.mb_columns - rect.width;
}

}  // namespace

void ReadSliceDivisionScheme(const CoderSettings& settings, SliceState& slice_state, const std::string& file_name) {
  std::ifstream file;
  OpenSliceFile(file, file_name, "SliceDivisionScheme");
  SliceLineReader lines(file, file_name);

  int count = 0;
  ParseSliceIntegers(lines.Next(), &count, 1);
  const int macroblocks = settings.mb_columns * settings.mb_rows;
  if (count > macroblocks)
    ReportError("Wrong SliceDivisionScheme: %d slices, more than the %d macroblocks of the picture\n", count,
                macroblocks);
  slice_state.number_of_slices = count;
  slice_state.slices.clear();

  // Checked slice by slice in file order: every accepted rectangle takes at least one
  // macroblock of its own.
  std::vector<bool> taken(static_cast<std::size_t>(macroblocks), false);
  for (int i = 0; i < count; ++i) {
    int values[4] = {0, 0, 0, 0};
    ParseSliceIntegers(lines.Next(), values, 4);
    SliceRect rect;
    rect.first_row = values[0];
    rect.first_column = values[1];
    rect.width = values[2];
    rect.height = values[3];
    if (!InsidePicture(settings, rect)) ReportError("Wrong SliceDivisionScheme\n");
    for (int row = rect.first_row; row < rect.first_row + rect.height; ++row) {
      for (int column = rect.first_column; column < rect.first_column + rect.width; ++column) {
        const auto index = static_cast<std::size_t>(row * settings.mb_columns + column);
        if (taken[index]) ReportError("Wrong SliceDivisionScheme");
        taken[index] = true;
      }
    }
    slice_state.slices.push_back(rect);
  }
  for (bool cell : taken) {
    if (!cell) ReportError("Wrong SliceDivisionScheme\n");
  }
}

}  // namespace qorv::encoder
