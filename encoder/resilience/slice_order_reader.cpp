// The slice order file: the slice count on the first line, then on line i + 2 the position
// at which slice i of the scheme is sent. Every position 0 .. count - 1 is used once.
#include <fstream>

#include "encoder/common/report_error.h"
#include "encoder/resilience/slice_line_reader.h"
#include "encoder/resilience/slice_scheme.h"

namespace qorv::encoder {

void ReadSliceOrder(SliceState& slice_state, const std::string& file_name) {
  std::ifstream file;
  OpenSliceFile(file, file_name, "SliceOrder");
  SliceLineReader lines(file, file_name);

  int ord_number_of_slices = 0;
  ParseSliceIntegers(lines.Next(), &ord_number_of_slices, 1);
  const int count = slice_state.number_of_slices;
  if (ord_number_of_slices != count) ReportError("ord_number_of_slices != number_of_slices\n");

  constexpr int EMPTY = -1;
  slice_state.slice_queue.assign(static_cast<std::size_t>(count), EMPTY);
  for (int i = 0; i < count; ++i) {
    ParseSliceIntegers(lines.Next(), &slice_state.slices[i].order_position, 1);
  }
  for (int i = 0; i < count; ++i) {
    const int position = slice_state.slices[i].order_position;
    if (position < 0 || position >= count || slice_state.slice_queue[position] != EMPTY) {
      ReportError("Wrong slice_queue\n");
    }
    slice_state.slice_queue[position] = i;
  }
  for (int entry : slice_state.slice_queue) {
    if (entry == EMPTY) ReportError("Wrong slice_queue\n");
  }
}

void SetSequentialSliceOrder(SliceState& slice_state) {
  slice_state.slice_queue.clear();
  for (int i = 0; i < slice_state.number_of_slices; ++i) slice_state.slice_queue.push_back(i);
}

}  // namespace qorv::encoder
