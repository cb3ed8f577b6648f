// What qorvdec's -json summary and -csv lines say about one decoded stream, scored at display
// time (every input picture from the first coded to the last) and over the coded pictures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qorvlab {

struct DecodeMeasures {
  // At display time: a picture the encoder skipped or the channel lost counts as the one shown.
  double psnr_y = 0, psnr_cb = 0, psnr_cr = 0, ssim_y = 0;
  // Over the coded pictures only (the trace's slots; a lost one as the picture shown).
  double coded_psnr_y = 0, coded_ssim_y = 0;
  long coded_pictures = 0, displayed_pictures = 0;
  long timeline = 0, missing = 0, unusable = 0, concealed = 0;
  std::vector<double> picture_psnr_y;  // per input picture, at display time
};

// Decodes `stream` (its trace beside it) into scratch files in `scratch`; qorvdec's
// per-picture lines are left in scratch / PICTURES_CSV. False with the reason, and the
// decoder's standard error, in `error`.
bool MeasureDecode(const std::filesystem::path& qorvdec, const std::filesystem::path& stream,
                   const std::filesystem::path& scratch, DecodeMeasures& measures, std::string& error);
constexpr const char* PICTURES_CSV = "decode.csv";

}  // namespace qorvlab
