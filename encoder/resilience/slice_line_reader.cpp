#include "encoder/resilience/slice_line_reader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace qorv {

int ParseSliceIntegers(const std::string& line, int* values, int count) {
  const char* cursor = line.c_str();
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(cursor, &end, 10);
    if (end == cursor) return i;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    values[i] = static_cast<int>(value);
    cursor = end;
  }
  return count;
}

}  // namespace qorv
