/*
 * Opens, closes and places the files behind a Stream, reporting failures as they happen. An output
 * goes through CloseOutput and then PlaceOutput, or through AbandonOutput, which drops it. Each
 * path clears the place, so a temporary is not renamed or removed twice.
 */
#include "base/file_stream.h"

#include <cerrno>
#include <cstring>

namespace qorv::base {
namespace {

void CloseOwned(Stream& stream) {
  if (stream.owned && stream.file != nullptr) std::fclose(stream.file);
  stream.file = nullptr;
  DropTemporary(stream.place);
  stream.place = {};
}

}  // namespace

void ReportStreamError(const std::string& name, int error_number) {
  std::fprintf(stderr, "%s: %s\n", name.c_str(), std::strerror(error_number));
}

bool OpenInputFile(const std::string& name, Stream& input) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    ReportStreamError(name, errno);
    return false;
  }
  input = Stream{file, name, true};
  return true;
}

bool OpenOutputFile(const std::string& name, const char* mode, Stream& output) {
  OutputPlace place;
  std::FILE* file = OpenReplacing(name, mode, &place);
  if (file == nullptr) {
    ReportStreamError(name, errno);
    return false;
  }
  output = Stream{file, name, true, place};
  return true;
}

bool CloseOutput(Stream& output) {
  // ferror can reveal an earlier failed write without setting errno, so a stale value is cleared
  // first and EIO stands in when none is set.
  errno = 0;
  bool written = std::fflush(output.file) == 0 && !std::ferror(output.file);
  int error_number = errno;
  if (output.owned) {
    errno = 0;
    // Closing can fail after a good flush; an earlier flush error is kept as the one reported.
    if (std::fclose(output.file) != 0 && written) {
      written = false;
      error_number = errno;
    }
    output.file = nullptr;
  }
  if (!written) {
    ReportStreamError(output.name, error_number != 0 ? error_number : EIO);
    DropTemporary(output.place);
    output.place = {};
  }
  return written;
}

bool PlaceOutput(Stream& output) {
  errno = 0;
  const bool placed = PutInPlace(output.place);
  if (!placed) ReportStreamError(output.name, errno != 0 ? errno : EIO);
  output.place = {};
  return placed;
}

// A failed close has already dropped the temporary, so placing is skipped.
bool FinishOutput(Stream& output) { return CloseOutput(output) && PlaceOutput(output); }

void AbandonOutput(Stream& output) { CloseOwned(output); }

void CloseInput(Stream& input) { CloseOwned(input); }

}  // namespace qorv::base
