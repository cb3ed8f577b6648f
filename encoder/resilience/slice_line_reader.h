// Line-by-line reading of the slice scheme and order files, with the lenient number
// reading of their formats.
#pragma once

#include <istream>
#include <string>

namespace qorv {

// Hands out the lines of a text file. Past the end of the file the last line read is
// handed out again, so a missing line repeats the one before it.
class SliceLineReader {
 public:
  explicit SliceLineReader(std::istream& in) : in_(in) {}

  const std::string& Next() {
    std::string line;
    if (std::getline(in_, line)) line_ = std::move(line);
    return line_;
  }

 private:
  std::istream& in_;
  std::string line_;
};

// Reads up to `count` blank-separated decimal integers from the start of `line` into
// `values`, stopping at the first text that is not one; values not read keep their
// content. Numbers beyond the int range are clamped to it. Returns the count read.
int ParseSliceIntegers(const std::string& line, int* values, int count);

}  // namespace qorv
