// Line-by-line reading of the slice scheme and order files, with the lenient number
// reading of their formats.
#pragma once

#include <fstream>
#include <istream>
#include <string>

namespace qorv::encoder {

// Longer than any line of a scheme or order file needs (four numbers and a remark), short
// enough that a file without line ends cannot fill memory.
constexpr std::size_t MAX_SLICE_LINE_LENGTH = 4096;

// Opens a scheme or order file for reading. A missing file ends the run with "Unable to
// open the <kind> file"; anything but a regular file (a device such as /dev/zero, a FIFO,
// a folder) is refused before it is opened, so reading it can neither hang nor grow.
void OpenSliceFile(std::ifstream& file, const std::string& file_name, const char* kind);

// Hands out the lines of a text file. Past the end of the file the last line read is
// handed out again, so a missing line repeats the one before it. A line longer than
// MAX_SLICE_LINE_LENGTH ends the run with a message naming the file and the line.
class SliceLineReader {
 public:
  SliceLineReader(std::istream& in, const std::string& file_name) : in_(in), file_name_(file_name) {}

  const std::string& Next();

 private:
  std::istream& in_;
  std::string file_name_;
  std::string line_;
  int line_number_ = 0;
};

// Reads up to `count` blank-separated decimal integers from the start of `line` into
// `values`, stopping at the first text that is not one; values not read keep their
// content. Numbers beyond the int range are clamped to it. Returns the count read.
int ParseSliceIntegers(const std::string& line, int* values, int count);

}  // namespace qorv::encoder
