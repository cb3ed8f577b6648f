// Picture allocation and on-demand reading of 4:2:0 pictures (Y, then Cb, then Cr), raw or
// in a y4m file.
#include "encoder/driver/picture_store.h"

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <new>

#include "base/owned_file.h"
#include "encoder/common/encoder_context.h"
#include "encoder/common/report_error.h"
#include "encoder/driver/y4m_input.h"

namespace qorv::encoder::driver {

namespace {

// The plane's size, set when the image was taken, decides how many bytes are read; a short read
// counts as failure.
bool ReadPlane(std::FILE* file, std::vector<std::uint8_t>& plane) {
  return std::fread(plane.data(), 1, plane.size(), file) == plane.size();
}

}  // namespace

// Opens the file anew on each call, so pictures can be read in any order and no file position
// carries over.
codec::ImagePtr ReadImage(EncoderContext& e, const std::string& file_name, int number, int header_bytes) {
  const int size = e.settings.pels * e.settings.lines;
  codec::ImagePtr image = TakeImage(e.pictures, size);
  const base::OwnedFile input(std::fopen(file_name.c_str(), "rb"));
  if (!input) ReportError("Unable to open image_file: %s\n", file_name.c_str());
  // A QCIF picture has 176 x 144 = 25344 luminance bytes and two chroma planes of 6336, 38016 in
  // all; raw picture 10 then starts 380160 bytes after the header.
  const std::int64_t picture_bytes = static_cast<std::int64_t>(size) + 2 * (size / 4);
  const std::int64_t offset = e.input.y4m ? Y4mSampleStart(e.input, e.settings, input.get(), number)
                                          : header_bytes + static_cast<std::int64_t>(number) * picture_bytes;
  if (std::fseek(input.get(), 0, SEEK_SET) != 0 || fseeko(input.get(), static_cast<off_t>(offset), SEEK_SET) != 0)
    ReportError("Error in seeking image no: %d\nFrom file: %s\n", number, file_name.c_str());
  std::fprintf(e.out, "Reading image no: %d\n", number);
  // Seeking past the end of a file succeeds, so a picture number beyond the last one is caught
  // here, by the short read.
  if (!ReadPlane(input.get(), image->lum) || !ReadPlane(input.get(), image->cb) || !ReadPlane(input.get(), image->cr))
    ReportError("Error in reading image no: %d\nFrom file: %s\n", number, file_name.c_str());
  return image;
}

}  // namespace qorv::encoder::driver
