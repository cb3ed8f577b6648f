// What qorvdec's -json summary and -csv lines say about one decoded stream.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qorvlab {

struct DecodeMeasures {
  double psnr_y = 0, psnr_cb = 0, psnr_cr = 0, ssim_y = 0;
  long timeline = 0, missing = 0, unusable = 0, concealed = 0;
  std::vector<double> picture_psnr_y;
};

// Decodes `stream` (its trace beside it) into scratch files in `scratch`. False with the
// reason, and the decoder's standard error, in `error`.
bool MeasureDecode(const std::filesystem::path& qorvdec, const std::filesystem::path& stream,
                   const std::filesystem::path& scratch, DecodeMeasures& measures, std::string& error);

}  // namespace qorvlab
