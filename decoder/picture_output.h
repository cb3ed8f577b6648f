// Picture files: raw planar 4:2:0 (luminance, Cb, Cr: the encoder's input layout) appended to
// one file, or one TGA image per picture; optionally at twice the size.
#pragma once

#include <cstdio>
#include <string>

#include "decoder/decoder_options.h"
#include "decoder/file_clash.h"
#include "decoder/picture_decoder.h"
#include "codec/types.h"

namespace qorvdec {

// Each plane doubled in both directions by repeating samples.
qorv::Image DoubleSize(const qorv::Image& image, int pels, int lines);

bool WriteRawPicture(std::FILE* file, const qorv::Image& image);

// A 24-bit uncompressed TGA of the picture converted to RGB (ITU-R BT.601).
bool WriteTgaPicture(const std::string& path, const qorv::Image& image, int pels, int lines);

// The pictures of a run in the form -o asks for, each written as it is shown. The raw file is
// opened with the first picture; every write and the close are checked.
class PictureSink {
 public:
  PictureSink(const DecoderOptions& options, const FileClash& clash) : options_(options), clash_(clash) {}
  ~PictureSink();
  PictureSink(const PictureSink&) = delete;
  PictureSink& operator=(const PictureSink&) = delete;

  // False with the reason in `error()`.
  bool Write(int number, const DecodedPicture& p);
  bool Close();
  const std::string& error() const { return error_; }

 private:
  bool Failed(const std::string& path);

  const DecoderOptions& options_;
  const FileClash& clash_;
  std::FILE* raw_ = nullptr;
  std::string error_;
};

}  // namespace qorvdec
