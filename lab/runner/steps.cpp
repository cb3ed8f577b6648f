#include "lab/runner/steps.h"

#include <stdlib.h>  // mkdtemp

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "lab/runner/child_process.h"
#include "lab/runner/decode_measures.h"
#include "lab/runner/result_file.h"
#include "lab/runner/shell_words.h"

namespace qorvlab {
namespace {

namespace fs = std::filesystem;

// A folder beside the result that goes away with the step, whatever the way out.
class ScratchFolder {
 public:
  // Sits in the target's own parent folder, so that finished files can be renamed into place
  // within one file system. mkdtemp fills in the X's in `pattern` itself; on failure path_ stays
  // empty, which callers must test before use.
  explicit ScratchFolder(const fs::path& beside) {
    std::string pattern = (beside.parent_path() / ("." + beside.filename().string() + ".XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  // A copy would remove the same folder a second time, perhaps while the other object still uses
  // it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Quotes argv anew. The text equals the job line only if that line was also built by CommandLine
// from these same words, program path included.
std::string OwnCommand(int argc, char* argv[]) {
  return CommandLine(std::vector<std::string>(argv, argv + argc));
}

// The number after `label` in text, NaN when absent.
double NumberAfter(const std::string& text, const std::string& label) {
  // Takes the last occurrence, so an earlier mention of the label in the text does not count.
  // strtod skips the blanks before the number.
  const std::size_t at = text.rfind(label);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(text.c_str() + at + label.size(), nullptr);
}

// The channel's events (bits inverted, packets lost) among its chances (bits, packets).
struct ChannelEvents {
  double events = std::nan(""), units = std::nan("");
};

// The bits in which two files differ, among the bits of the first.
ChannelEvents DifferingBits(const fs::path& clean, const fs::path& damaged) {
  const std::string a = FileText(clean), b = FileText(damaged);
  if (a.empty()) return {0, 0};
  std::uint64_t differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const unsigned char other = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    differing += std::popcount(static_cast<unsigned>(static_cast<unsigned char>(a[i]) ^ other));
  }
  return {static_cast<double>(differing), 8.0 * static_cast<double>(a.size())};
}

// volmar: "volmar: 900 packets, 84 lost, ...".
ChannelEvents LostPackets(const std::string& report) {
  const std::size_t at = report.rfind("volmar: ");
  if (at == std::string::npos) return {};
  long packets = 0, lost = 0;
  if (std::sscanf(report.c_str() + at, "volmar: %ld packets, %ld lost", &packets, &lost) != 2 || packets <= 0) {
    return {};
  }
  return {static_cast<double>(lost), static_cast<double>(packets)};
}

// The scores at display time under the names a study reads first; the coded pictures'
// scores beside them.
void SetDecodeFields(ResultFile& result, const DecodeMeasures& measures) {
  result.SetNumber("psnr_y", measures.psnr_y);
  result.SetNumber("psnr_cb", measures.psnr_cb);
  result.SetNumber("psnr_cr", measures.psnr_cr);
  result.SetNumber("ssim_y", measures.ssim_y);
  result.SetNumber("coded_psnr_y", measures.coded_psnr_y);
  result.SetNumber("coded_ssim_y", measures.coded_ssim_y);
  result.Set("coded_pictures", std::to_string(measures.coded_pictures));
  result.Set("displayed_pictures", std::to_string(measures.displayed_pictures));
  result.Set("pictures", std::to_string(measures.timeline));
  result.Set("pictures_missing", std::to_string(measures.missing));
  result.Set("pictures_unusable", std::to_string(measures.unusable));
  result.Set("macroblocks_concealed", std::to_string(measures.concealed));
  result.Set("picture_psnr_y", JoinNumbers(measures.picture_psnr_y));
}

// qorvdec's per-picture lines kept beside the result (`result` without its extension, then
// .pictures.csv); the result names them as the step was given its result: relative to the
// output folder, the job's working folder, so the folder can move.
bool KeepPictureLines(const fs::path& scratch, const fs::path& result_path, ResultFile& result, std::string& error) {
  const fs::path kept = fs::path(result_path).replace_extension(".pictures.csv");
  std::error_code failed;
  fs::rename(scratch / PICTURES_CSV, kept, failed);
  if (failed) {
    error = "cannot keep the picture lines as " + kept.string() + ": " + failed.message();
    return false;
  }
  result.Set("pictures_csv", kept.lexically_normal().generic_string());
  return true;
}

// Returns the exit status 1, so a step can report and leave in one statement. A line break is
// added only where the message lacks one.
int Fail(std::ostream& errors, const std::string& what) {
  errors << "qorvlab: " << what << (what.empty() || what.back() == '\n' ? "" : "\n");
  return 1;
}

bool RenameBoth(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code failed;
  // The trace goes first, so a stream that appears under its final name already has its trace
  // beside it. If this rename fails, the stream is not moved.
  fs::rename(from.string() + ".psnr", to.string() + ".psnr", failed);
  if (!failed) fs::rename(from, to, failed);
  if (failed) error = "cannot rename " + from.string() + ": " + failed.message();
  return !failed;
}

}  // namespace

// qorvlab encode STREAM QORVDEC STAMP -- QORV ARGS... (STAMP: what the encode reads, as the
// job list saw it; it only goes into the result's command line)
int RunEncodeStep(int argc, char* argv[], std::ostream& errors) {
  if (argc < 7 || std::string(argv[5]) != "--") {
    return Fail(errors, "usage: qorvlab encode STREAM QORVDEC STAMP -- QORV ARGUMENTS...");
  }
  const fs::path stream = argv[2], qorvdec = argv[3];
  if (ResultIsCurrent(stream.string() + ".result", OwnCommand(argc, argv))) return 0;
  std::error_code ignored;
  fs::create_directories(stream.parent_path(), ignored);
  ScratchFolder scratch(stream);
  if (scratch.path().empty()) return Fail(errors, "cannot make a scratch folder beside " + stream.string());
  const fs::path coded = scratch.path() / "clean.263";
  std::vector<std::string> words(argv + 6, argv + argc);
  words.insert(words.end(), {"-B", coded.string()});
  const fs::path report = scratch.path() / "qorv.out", report_errors = scratch.path() / "qorv.err";
  const int status = RunProgram(words, report, report_errors);
  const std::string report_text = FileText(report);
  if (status != 0) {
    // qorv names its fatal errors on standard output.
    const std::size_t tail = report_text.size() > 2000 ? report_text.size() - 2000 : 0;
    return Fail(errors, "qorv ended with status " + std::to_string(status) + ":\n" + report_text.substr(tail) +
                            FileText(report_errors));
  }
  DecodeMeasures measures;
  std::string error;
  if (!MeasureDecode(qorvdec, coded, scratch.path(), measures, error)) return Fail(errors, error);
  ResultFile result;
  result.Set("command", OwnCommand(argc, argv));
  result.SetNumber("bitrate_kbps", NumberAfter(report_text, "Obtained bit rate:"));
  result.Set("stream_bytes", std::to_string(fs::file_size(coded, ignored)));
  // Coded pictures per second of the input's time, over the pictures shown from the first
  // coded to the last.
  const double input_rate = NumberAfter(report_text, "Orig. seq. frame rate:");
  result.SetNumber("coded_frame_rate", measures.displayed_pictures > 0
                                           ? static_cast<double>(measures.coded_pictures) * input_rate /
                                                 static_cast<double>(measures.displayed_pictures)
                                           : std::nan(""));
  SetDecodeFields(result, measures);
  const fs::path result_path = stream.string() + ".result";
  if (!KeepPictureLines(scratch.path(), result_path, result, error)) return Fail(errors, error);
  if (!RenameBoth(coded, stream, error)) return Fail(errors, error);
  fs::rename(report, stream.string() + ".report", ignored);
  if (!WriteResultFile(result_path, result, error)) return Fail(errors, error);
  return 0;
}

// qorvlab trial RESULT STREAM DIGEST QORVDEC GENERATOR -- WORDS... ({in}, {out}, {loss} in them)
int RunTrialStep(int argc, char* argv[], std::ostream& errors) {
  if (argc < 9 || std::string(argv[7]) != "--") {
    return Fail(errors, "usage: qorvlab trial RESULT STREAM DIGEST QORVDEC zekra|volmar|custom -- WORDS...");
  }
  const fs::path result_path = argv[2], stream = argv[3], qorvdec = argv[5];
  const std::string generator = argv[6];
  if (generator != "zekra" && generator != "volmar" && generator != "custom") {
    return Fail(errors, "unknown generator " + generator);
  }
  if (ResultIsCurrent(result_path, OwnCommand(argc, argv))) return 0;
  std::error_code ignored;
  fs::create_directories(result_path.parent_path(), ignored);
  ScratchFolder scratch(result_path);
  if (scratch.path().empty()) return Fail(errors, "cannot make a scratch folder beside " + result_path.string());
  const fs::path damaged = scratch.path() / "damaged.263";
  std::vector<std::string> words;
  for (int i = 8; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "{in}") {
      words.push_back(stream.string());
    } else if (word == "{out}") {
      words.push_back(damaged.string());
    } else if (word == "{loss}") {
      words.push_back((scratch.path() / "damaged.loss").string());
    } else {
      words.push_back(word);
    }
  }
  const fs::path out = scratch.path() / "generator.out", err = scratch.path() / "generator.err";
  const int status = RunProgram(words, out, err);
  const std::string err_text = FileText(err);
  if (status != 0) {
    return Fail(errors, generator + " ended with status " + std::to_string(status) + ":\n" +
                            (generator == "custom" ? FileText(out) : "") + err_text);
  }
  ChannelEvents channel;
  if (generator == "zekra") {
    channel = DifferingBits(stream, damaged);
  } else if (generator == "volmar") {
    channel = LostPackets(err_text);
  } else {
    const std::uintmax_t bytes = fs::file_size(damaged, ignored);
    channel = {bytes ? NumberAfter(err_text, "in all ") : 0, 8.0 * static_cast<double>(bytes)};
  }
  const double achieved = channel.units > 0 ? channel.events / channel.units : channel.units == 0 ? 0 : std::nan("");
  if (generator != "custom") {
    // qorvdec only reads the trace: a link serves where the file system has one, else a copy.
    const fs::path trace = stream.string() + ".psnr", trace_copy = damaged.string() + ".psnr";
    fs::create_hard_link(trace, trace_copy, ignored);
    if (ignored) fs::copy_file(trace, trace_copy, fs::copy_options::overwrite_existing, ignored);
    if (ignored) return Fail(errors, "cannot copy the trace " + stream.string() + ".psnr: " + ignored.message());
  }
  DecodeMeasures measures;
  std::string error;
  if (!MeasureDecode(qorvdec, damaged, scratch.path(), measures, error)) return Fail(errors, error);
  ResultFile result;
  result.Set("command", OwnCommand(argc, argv));
  result.SetNumber("achieved_rate", achieved);
  result.SetNumber("channel_events", channel.events);
  result.SetNumber("channel_units", channel.units);
  SetDecodeFields(result, measures);
  if (!KeepPictureLines(scratch.path(), result_path, result, error)) return Fail(errors, error);
  if (!WriteResultFile(result_path, result, error)) return Fail(errors, error);
  return 0;
}

}  // namespace qorvlab
