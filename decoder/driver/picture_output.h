// Picture files: raw planar 4:2:0 (luminance, Cb, Cr: the encoder's input layout) appended to
// one file, the same in a YUV4MPEG2 file when its name ends in .y4m, or one TGA image per
// picture; optionally at twice the size.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/replacing_file.h"
#include "decoder/driver/decoder_options.h"
#include "decoder/driver/file_clash.h"
#include "decoder/picture/picture_decoder.h"
#include "codec/types.h"

namespace qorvdec {

// Each plane doubled in both directions by repeating samples.
qorv::codec::Image DoubleSize(const qorv::codec::Image& image, int pels, int lines);

bool WriteRawPicture(std::FILE* file, const qorv::codec::Image& image);

struct FrameRate {
  int numerator = 30000;  // without a trace: the usual NTSC rate
  int denominator = 1001;
};

// The rate of one output picture per coded picture of the trace: the encoder's default
// reference rate (30; the trace does not keep -Z) over the mean step of its picture numbers
// in TR units, `scale` of them per input picture number (more than one after -O).
FrameRate FrameRateOfTrace(const std::vector<int>& frames, int scale = 1);

// A 24-bit uncompressed TGA of the picture converted to RGB (ITU-R BT.601).
bool WriteTgaPicture(const std::string& path, const qorv::codec::Image& image, int pels, int lines);

// The pictures of a run in the form -o asks for, each written as it is shown. The raw file is
// opened with the first picture and put in place by Close (never half-written: a sink not
// closed leaves what was there before); each TGA image is put in place whole. Every write and
// the close are checked.
class PictureSink {
 public:
  PictureSink(const DecoderOptions& options, const FileClash& clash, FrameRate rate = {})
      : options_(options), clash_(clash), rate_(rate) {}
  PictureSink(const PictureSink&) = delete;
  PictureSink& operator=(const PictureSink&) = delete;

  // `number`: the slot of the timeline. False with the reason in `error()`.
  bool Write(int number, const qorv::decoder::DecodedPicture& p);
  // The rate a y4m file is written at, when set before the first picture.
  void SetRate(FrameRate rate) { rate_ = rate; }
  bool Close();
  const std::string& error() const { return error_; }

 private:
  bool Failed(const std::string& path);
  bool OpenRaw(int pels, int lines);

  const DecoderOptions& options_;
  const FileClash& clash_;
  FrameRate rate_;
  bool y4m_ = false;
  qorv::base::ReplacingFile raw_;
  std::string error_;
};

}  // namespace qorvdec
