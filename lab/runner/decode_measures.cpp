/*
 * Runs qorvdec on one stream and collects its quality figures and picture counts in a
 * DecodeMeasures. MeasureDecode has the decoder write a JSON summary and a CSV table into the
 * scratch folder, takes the totals from the first and leaves the second to ReadPicturePsnr. Each
 * stage depends on the one before, and a failure ends the work with a reason in `error`.
 */
#include "lab/runner/decode_measures.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sstream>

#include "base/csv_table.h"
#include "lab/runner/child_process.h"

namespace qorvlab {
namespace {

// Finds the column by its heading, so other columns may come and go. Values are appended, and
// those read before a bad line stay in `values`. A table with a heading and no pictures is
// accepted.
bool ReadPicturePsnr(const std::string& csv, std::vector<double>& values) {
  std::istringstream lines(csv);
  std::string line;
  if (!std::getline(lines, line)) return false;
  const std::vector<std::string> header = qorv::base::SplitCsvLine(line);
  // The number of headings stands for "not found", as no column has that index.
  std::size_t column = header.size();
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == "psnr_y") column = i;
  }
  if (column == header.size()) return false;
  while (std::getline(lines, line)) {
    const std::vector<std::string> fields = qorv::base::SplitCsvLine(line);
    // A line cut short would otherwise be read past its end.
    if (fields.size() <= column) return false;
    values.push_back(std::strtod(fields[column].c_str(), nullptr));
  }
  return true;
}

}  // namespace

// On failure `measures` may be partly filled, so use it only after true. Its picture_psnr_y should
// be empty on entry, since values are added to it.
bool MeasureDecode(const std::filesystem::path& qorvdec, const std::filesystem::path& stream,
                   const std::filesystem::path& scratch, DecodeMeasures& measures, std::string& error) {
  const std::filesystem::path json = scratch / "decode.json", csv = scratch / PICTURES_CSV;
  const std::filesystem::path errors = scratch / "decode.err";
  const int status = RunProgram({qorvdec.string(), "-I", stream.string(), "-q", "-display", "-json",
                                 json.string(), "-csv", csv.string()},
                                {}, errors);
  // Covers a decoder that could not be started (-1) and one ended by a signal (128 + 9 = 137 for
  // SIGKILL) as well as its own error codes.
  if (status != 0) {
    error = "qorvdec ended with status " + std::to_string(status) + " on " + stream.string() + "\n" + FileText(errors);
    return false;
  }
  // An unreadable summary is "" to FileText and fails in parse; a missing key or a wrong type
  // throws from at or get. The one catch below handles these cases.
  try {
    const nlohmann::json summary = nlohmann::json::parse(FileText(json));
    const nlohmann::json& coded = summary.at("average");
    // Tested before get<double>, which would throw on null and report a malformed summary instead
    // of the missing original.
    if (coded.at("psnr_y").is_null()) {
      error = "qorvdec measured no PSNR (no original found for " + stream.string() + ")";
      return false;
    }
    measures.coded_psnr_y = coded.at("psnr_y").get<double>();
    measures.coded_ssim_y = coded.at("ssim_y").get<double>();
    const nlohmann::json& display = summary.at("display");
    const nlohmann::json& average = display.at("average");
    measures.psnr_y = average.at("psnr_y").get<double>();
    measures.psnr_cb = average.at("psnr_cb").get<double>();
    measures.psnr_cr = average.at("psnr_cr").get<double>();
    measures.ssim_y = average.at("ssim_y").get<double>();
    measures.displayed_pictures = display.at("pictures").get<long>();
    const nlohmann::json& pictures = summary.at("pictures");
    measures.timeline = pictures.at("timeline").get<long>();
    measures.coded_pictures = measures.timeline;  // with a trace, the slots are the coded pictures
    measures.missing = pictures.at("missing").get<long>();
    measures.unusable = pictures.at("unusable").get<long>();
    measures.concealed = summary.at("macroblocks_concealed").get<long>();
  } catch (const nlohmann::json::exception& bad) {
    error = "qorvdec's summary " + json.string() + " is not what qorvlab reads: " + bad.what();
    return false;
  }
  if (!ReadPicturePsnr(FileText(csv), measures.picture_psnr_y)) {
    error = "qorvdec's picture lines " + csv.string() + " hold no psnr_y column";
    return false;
  }
  return true;
}

}  // namespace qorvlab
