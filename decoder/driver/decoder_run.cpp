#include "decoder/driver/decoder_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "base/replacing_file.h"
#include "base/same_file.h"
#include "decoder/driver/decoder_log.h"
#include "decoder/driver/decoder_options.h"
#include "decoder/driver/file_clash.h"
#include "decoder/driver/picture_output.h"
#include "decoder/driver/psnr_trace.h"
#include "decoder/driver/run_report.h"
#include "decoder/driver/ssim.h"
#include "decoder/picture/stream_decoder.h"
#include "decoder/picture/stream_reader.h"
#include "decoder/placement/picture_placement.h"

using qorv::decoder::DecodedPicture;
using qorv::decoder::DecoderContext;
using qorv::decoder::PlacementCounts;

namespace qorvdec {

namespace {

// Malformed trace lines named one by one; the rest are only counted.
constexpr std::size_t NAMED_TRACE_PROBLEMS = 10;

int Fail(const std::string& message) {
  std::fprintf(stderr, "qorvdec: %s\n", message.c_str());
  return qorv::base::EXIT_FAILED;
}

void Warn(const DecoderOptions& options, const std::string& message) {
  if (!options.quiet) std::fprintf(stderr, "qorvdec: %s\n", message.c_str());
}

std::string SystemText() { return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string(); }

int FormatOfSize(int pels, int lines) {
  for (int format = 1; qorv::codec::ValidSourceFormat(format); ++format) {
    const qorv::codec::PictureGeometry g = qorv::codec::GeometryOf(format);
    if (g.pels == pels && g.lines == lines) return format;
  }
  return 0;
}

// A picture of the run's size in mid grey: what the slots before the first decoded picture show.
DecodedPicture GreyPicture(int source_format) {
  DecodedPicture grey;
  grey.geometry = qorv::codec::GeometryOf(source_format);
  const std::size_t luma = static_cast<std::size_t>(grey.geometry.pels) * grey.geometry.lines;
  grey.image = std::make_shared<qorv::codec::Image>();
  grey.image->lum.assign(luma, 128);
  grey.image->cb.assign(luma / 4, 128);
  grey.image->cr.assign(luma / 4, 128);
  return grey;
}

// Everything the pictures pass through once they are placed: picture files, PSNR, log.
struct ShowState {
  const DecoderOptions& options;
  const DecoderContext& context;
  const TraceFile* trace;            // null without one
  OriginalSequence* original;        // null without -PA
  PictureSink& sink;
  const qorv::decoder::PicturePlacement* placement = nullptr;  // set once it is made
  std::string log_name = {};         // empty: no log asked for
  qorv::base::ReplacingFile log_file = {};
  std::FILE* log = nullptr;          // log_file's, opened with the first picture; null without one
  DecodedPicture last = {};          // repeated for unfilled slots
  PlanePsnr sum = {};
  int measured = 0;
  int shown = 0;
  bool with_ssim = false;            // for -csv and -json
  qorv::codec::Image source = {};           // the original of the picture shown, its planes kept for the next
  SsimBuffers ssim = {};
  CsvReport csv = {};
  RunTally tally = {};
  bool display = false;              // -display: the encoder's skipped pictures scored too
  DisplayTally display_tally = {};
  std::string error = {};            // the first failure: nothing more is written
  bool original_ok = true;
};

// The PSNR (and for -csv and -json the SSIM) of `p` against the original picture in s.source.
PictureQuality Score(ShowState& s, const DecodedPicture& p) {
  PictureQuality quality;
  const std::size_t luma = static_cast<std::size_t>(p.geometry.pels) * p.geometry.lines;
  if (s.with_ssim && s.source.lum.size() == luma && p.image->lum.size() == luma) {
    // The SSIM's block sums give the luminance's squared error too.
    std::int64_t luma_error = 0;
    quality.ssim_y =
        PlaneSsim(s.source.lum.data(), p.image->lum.data(), p.geometry.pels, p.geometry.lines, s.ssim, &luma_error);
    quality.psnr = PicturePsnr(s.source, *p.image, luma_error);
  } else {
    quality.psnr = PicturePsnr(s.source, *p.image);
    if (s.with_ssim)
      quality.ssim_y = PlaneSsim(s.source.lum.data(), p.image->lum.data(), p.geometry.pels, p.geometry.lines, s.ssim);
  }
  return quality;
}

// The input pictures after slot `slot` up to the next coded one are on screen as `shown`:
// each one scored against it.
void ScoreSkipped(ShowState& s, int slot, const DecodedPicture& shown) {
  const std::vector<int>& frames = s.trace->frames;
  const std::size_t next = static_cast<std::size_t>(slot) + 1;
  if (next >= frames.size()) return;
  for (int n = frames[next - 1] + 1; n < frames[next]; ++n) {
    if (!s.original->Read(n, &s.source)) {
      s.original_ok = false;
      return;
    }
    const PictureQuality quality = Score(s, shown);
    s.csv.WriteSkipped(n, quality);
    s.display_tally.Add(quality, true);
  }
}

// The log is optional: when it cannot be opened the run goes on without it.
void OpenLog(ShowState& s) {
  errno = 0;
  if (!s.log_file.Open(s.log_name, "w")) {
    Warn(s.options, "cannot write the log " + s.log_name + SystemText() + ": decoding without it");
  } else {
    s.log = s.log_file.get();
    std::fprintf(s.log, "qorvdec %s, frame rate %d\n", s.options.stream.c_str(), s.options.frame_rate);
  }
  s.log_name.clear();
}

void Show(ShowState& s, const qorv::decoder::PlacedPicture& placed) {
  if (!s.error.empty()) return;
  if (!s.log_name.empty()) OpenLog(s);
  const bool details = s.options.verbose == 2 || s.options.trace;
  // Without a trace an unusable picture has no slot of the placement's, but it is a slot of
  // the timeline all the same: a line of the reports and a picture of the output (a repeat).
  if (placed.slot < 0 && placed.note != qorv::decoder::PlacementNote::UNUSABLE) {
    if (s.log != nullptr) LogPicture(s.log, {-1, placed.picture, nullptr, placed.note}, details);
    return;
  }
  const int index = s.tally.slots;
  if (placed.picture != nullptr) {
    s.last = *placed.picture;
  } else if (!s.last.image) {
    s.last = GreyPicture(s.context.run_format);
  }
  const DecodedPicture& p = s.last;
  // The TR's time base is known by the first slot (when the first pictures are intact).
  if (index == 0 && s.trace != nullptr && s.placement != nullptr)
    s.sink.SetRate(FrameRateOfTrace(s.trace->frames, s.placement->time_scale()));
  if (!s.sink.Write(index, p)) {
    s.error = s.sink.error();
    return;
  }
  ++s.shown;
  PictureQuality quality;
  PlanePsnr& psnr = quality.psnr;
  bool have_psnr = false;
  if (s.original != nullptr && placed.slot >= 0) {
    if (s.original->Read(s.trace->frames[static_cast<std::size_t>(placed.slot)], &s.source)) {
      quality = Score(s, p);
      s.sum.y += psnr.y;
      s.sum.cb += psnr.cb;
      s.sum.cr += psnr.cr;
      ++s.measured;
      have_psnr = true;
    } else {
      s.original_ok = false;
    }
  }
  std::optional<int> source;  // the input picture of the slot, known from the trace
  if (s.trace != nullptr && placed.slot >= 0) source = s.trace->frames[static_cast<std::size_t>(placed.slot)];
  s.csv.Write(index, source, placed, have_psnr ? &quality : nullptr);
  s.tally.Add(placed, have_psnr ? &quality : nullptr);
  if (s.log != nullptr)
    LogPicture(s.log, {index, placed.picture, have_psnr ? &psnr : nullptr, placed.note}, details);
  if (s.display && have_psnr) {
    s.display_tally.Add(quality, false);
    ScoreSkipped(s, placed.slot, p);
  }
}

// The outputs of the run against its inputs; the refusal, or empty.
std::string CheckOutputs(const DecoderOptions& options, const FileClash& clash, const std::string& log_name,
                         const TraceFile* trace) {
  std::vector<qorv::base::NamedFile> outputs;
  if (options.output == OutputFormat::RAW) outputs.push_back({options.output_name, "the picture output"});
  if (!log_name.empty()) outputs.push_back({log_name, "the log"});
  if (!options.psnr_summary.empty()) outputs.push_back({options.psnr_summary, "the PSNR file"});
  if (!options.display_summary.empty()) outputs.push_back({options.display_summary, "the display-time PSNR file"});
  if (!options.csv.empty()) outputs.push_back({options.csv, "the CSV file"});
  if (!options.json.empty()) outputs.push_back({options.json, "the JSON file"});
  // The TGA images last: their names differ from each other by construction.
  const std::size_t named = outputs.size();
  if (options.output == OutputFormat::TGA && trace != nullptr) {
    for (std::size_t n = 0; n < trace->frames.size(); ++n) {
      char digits[32];
      std::snprintf(digits, sizeof digits, "%03zu.tga", n);
      outputs.push_back({options.output_name + digits, "the picture output"});
    }
  }
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    std::string refusal = clash.Check(outputs[k]);
    if (!refusal.empty()) return refusal;
    // Nor may two outputs be one file: the later would overwrite the earlier.
    for (std::size_t before = 0; before < std::min(k, named); ++before) {
      if (qorv::base::SameOutputFile(outputs[before].path, outputs[k].path))
        return outputs[k].role + " " + outputs[k].path + " is " + outputs[before].role + " " + outputs[before].path +
               " (the same file): nothing written";
    }
  }
  return {};
}

void ReportTrace(const DecoderOptions& options, const std::string& name, const TraceFile& trace) {
  for (std::size_t k = 0; k < trace.problems.size() && k < NAMED_TRACE_PROBLEMS; ++k)
    Warn(options, name + " " + trace.problems[k]);
  if (trace.problems.size() > NAMED_TRACE_PROBLEMS)
    Warn(options, name + ": " + std::to_string(trace.problems.size() - NAMED_TRACE_PROBLEMS) + " more lines not used");
}

// -PA's line: the averages over `measured` pictures, then their number and the unfilled slots.
bool AppendPsnrLine(const std::string& name, const PlanePsnr& sum, int measured, int unfilled, std::string* error) {
  errno = 0;
  std::FILE* file = std::fopen(name.c_str(), "a");
  if (file == nullptr) {
    *error = "cannot write " + name + SystemText();
    return false;
  }
  const bool written = std::fprintf(file, "%8.4f %8.4f %8.4f %d %d\n", sum.y / measured, sum.cb / measured,
                                    sum.cr / measured, measured, unfilled) > 0;
  if (std::fclose(file) != 0 || !written) {
    *error = "cannot write " + name + SystemText();
    return false;
  }
  return true;
}

// The damage summary of standard error, from the figures the CSV and JSON give.
void PrintDamage(const RunTally& tally, const PlacementCounts& placement) {
  const qorv::decoder::DamageSummary& d = tally.damage;
  std::fprintf(stderr,
               "qorvdec: damaged stream: %d pictures decoded, %d missing, %d unusable, %d headers recovered, "
               "%d damaged segments, %d macroblocks concealed",
               d.pictures, tally.count(SlotState::MISSING), tally.count(SlotState::UNUSABLE), d.recovered_headers,
               d.damaged_segments, d.concealed_macroblocks);
  if (d.rebuilt_pictures > 0) std::fprintf(stderr, ", %d rebuilt from copies", d.rebuilt_pictures);
  if (placement.damaged_tr > 0) std::fprintf(stderr, ", %d placed against a damaged TR", placement.damaged_tr);
  if (placement.duplicates > 0) std::fprintf(stderr, ", %d duplicates", placement.duplicates);
  std::fprintf(stderr, "\n");
}

// What the command line and the trace file make of the run before anything is opened.
struct RunPlan {
  std::string trace_name;
  TraceFile trace;
  bool have_trace = false;
  bool with_reports = false;  // -csv or -json
  bool with_psnr = false;     // pictures measured against the original
  OriginalLookup lookup;      // the original: lookup.found, empty when not found
  std::string log_name;       // empty: no log asked for
  FileClash clash;            // the inputs, which no output may be

  const TraceFile* trace_or_null() const { return have_trace ? &trace : nullptr; }
};

// The trace, the original's name, the log's and the outputs checked against the inputs.
// False with the refusal in `error`.
bool PlanRun(const DecoderOptions& options, RunPlan* plan, std::string* error) {
  plan->trace_name = options.stream + ".psnr";
  plan->have_trace = ReadTraceFile(plan->trace_name, &plan->trace);
  ReportTrace(options, plan->trace_name, plan->trace);
  if ((!options.psnr_summary.empty() || options.display) && !plan->have_trace) {
    *error = "cannot read the trace file " + plan->trace_name;
    return false;
  }
  // The CSV and JSON files of a run with a trace hold the PSNR and SSIM too.
  plan->with_reports = !options.csv.empty() || !options.json.empty();
  plan->with_psnr = !options.psnr_summary.empty() || options.display || (plan->with_reports && plan->have_trace);
  if (plan->have_trace)
    plan->lookup = LocateOriginal(options.original.empty() ? plan->trace.original : options.original,
                                  plan->trace_name, !options.original.empty());
  const std::string& original_name = plan->lookup.found;

  plan->clash.AddInput(options.stream, "the stream");
  plan->clash.AddInput(plan->trace_name, "the trace file");
  if (plan->have_trace && !original_name.empty()) plan->clash.AddInput(original_name, "the original");
  const bool want_log = options.verbose > 0 || options.trace;
  plan->log_name = want_log ? options.stream + ".log" : std::string();
  *error = CheckOutputs(options, plan->clash, plan->log_name, plan->trace_or_null());
  return error->empty();
}

// After the stream was read: the warnings of its reading, and the refusal of a run that
// decoded nothing (empty when the run stands).
std::string StreamVerdict(const DecoderOptions& options, const qorv::decoder::PictureChunker& chunker,
                          const DecoderContext& context, bool decoded_any, bool all_lost) {
  if (chunker.failed()) return "cannot read the stream " + options.stream;
  if (chunker.gave_up())
    Warn(options, "no picture start code in " + std::to_string(qorv::decoder::MAX_PICTURE_BYTES >> 20) + " MiB of " +
                      options.stream + ": the rest is not read");
  if (chunker.cut_pictures() > 0)
    Warn(options, std::to_string(chunker.cut_pictures()) + " pictures longer than " +
                      std::to_string(qorv::decoder::MAX_PICTURE_BYTES >> 20) + " MiB cut");
  // Without a trace only a stream with no usable picture is refused by the mode: in a damaged
  // stream of this kit a header can look like one, and such a picture counts as lost like any
  // damaged one.
  if (!decoded_any && !all_lost && context.refused_mode != nullptr)
    return options.stream + ": its pictures use a mode qorvdec does not decode: " + context.refused_mode;
  if (!decoded_any && !all_lost) return "no picture found in " + options.stream;
  return {};
}

// Every result is complete now: each is put in place, the PSNR line last. False with the
// reason in `error`.
bool PutResultsInPlace(const DecoderOptions& options, const RunPlan& plan, ShowState& show, PictureSink& sink,
                       const PlacementCounts& placed, std::string* error) {
  qorv::base::ReplacingFile json;
  if (!options.json.empty()) {
    bool replaced = false;
    const JsonFacts facts{options, show.tally, plan.have_trace, options.display ? &show.display_tally : nullptr};
    const std::string text = JsonSummaryText(facts, &replaced);
    errno = 0;
    // Written out now: a failure must come before any other result is put in place.
    if (!json.Open(options.json, "wb") || std::fwrite(text.data(), 1, text.size(), json.get()) != text.size() ||
        std::fflush(json.get()) != 0) {
      *error = "cannot write " + options.json + SystemText();
      return false;
    }
    if (replaced) Warn(options, options.json + ": bytes of names that are not UTF-8 written as U+FFFD");
  }
  if (!show.csv.Close()) {
    *error = show.csv.error();
    return false;
  }
  if (!sink.Close()) {
    *error = sink.error();
    return false;
  }
  errno = 0;
  if (show.log != nullptr && !show.log_file.Commit()) {
    *error = "cannot write the log " + plan.log_name + SystemText();
    return false;
  }
  errno = 0;
  if (!options.json.empty() && !json.Commit()) {
    *error = "cannot write " + options.json + SystemText();
    return false;
  }
  // The launcher shows the first 8 characters: the average luminance PSNR.
  if (!options.psnr_summary.empty() &&
      !AppendPsnrLine(options.psnr_summary, show.sum, show.measured, placed.unfilled, error))
    return false;
  const DisplayTally& shown = show.display_tally;
  if (!options.display_summary.empty() &&
      !AppendPsnrLine(options.display_summary, shown.sum.psnr, shown.pictures, placed.unfilled, error))
    return false;
  return true;
}

// The closing lines of a run that stands: the count on standard output, the damage and the
// trace's problems on standard error.
void PrintRunSummary(const DecoderOptions& options, const RunPlan& plan, const DecoderContext& context,
                     const RunTally& tally, const PlacementCounts& placed) {
  std::printf("qorvdec: %d pictures decoded from %s\n", context.damage.pictures, options.stream.c_str());
  // The slots no decoded picture fills, as in the PSNR line: unusable when data arrived for
  // them, else missing (without a trace, the gaps in the TR progression).
  if (tally.damage.Any() || tally.count(SlotState::MISSING) > 0 || placed.damaged_tr + placed.duplicates > 0)
    PrintDamage(tally, placed);
  if (plan.have_trace && !plan.trace.problems.empty())
    std::fprintf(stderr, "qorvdec: %s: %zu of %d picture lines used\n", plan.trace_name.c_str(),
                 plan.trace.frames.size(), plan.trace.picture_lines);
  if (placed.beyond_trace > 0)
    std::fprintf(stderr, "qorvdec: %d decoded pictures after the last picture of %s not shown\n", placed.beyond_trace,
                 plan.trace_name.c_str());
}

}  // namespace

int RunDecoder(int argc, const char* const* argv) {
  DecoderOptions options;
  std::string error;
  if (!ParseDecoderOptions(argc, argv, &options, &error)) {
    PrintDecoderUsage();
    return Fail(error);
  }
  RunPlan plan;
  if (!PlanRun(options, &plan, &error)) return Fail(error);
  const TraceFile& trace = plan.trace;
  const bool have_trace = plan.have_trace;
  const std::string& original_name = plan.lookup.found;

  qorv::decoder::FileSource source(options.stream);
  qorv::decoder::PictureChunker chunker(source);
  if (!source.opened() || !chunker.Prime()) return Fail("cannot read the stream " + options.stream);
  OriginalSequence original;
  if (plan.with_psnr && original_name.empty()) return Fail(plan.lookup.Refusal());
  if (plan.with_psnr && !original.Open(original_name, trace.pels, trace.lines, &error)) return Fail(error);

  DecoderContext context;
  context.conceal_method = options.conceal;
  if (have_trace) context.run_format = FormatOfSize(trace.pels, trace.lines);
  PictureSink sink(options, plan.clash, have_trace ? FrameRateOfTrace(trace.frames) : FrameRate{});
  ShowState show{options, context, plan.trace_or_null(), plan.with_psnr ? &original : nullptr, sink};
  show.log_name = plan.log_name;
  show.with_ssim = plan.with_reports;
  show.display = options.display;
  if (!options.csv.empty() && !show.csv.Open(options.csv, have_trace)) return Fail(show.csv.error());
  const std::vector<int> no_slots;
  qorv::decoder::PicturePlacement placement(have_trace ? trace.frames : no_slots,
                                            [&show](const qorv::decoder::PlacedPicture& p) { Show(show, p); });
  show.placement = &placement;
  DecodeStream(context, chunker, [&placement](const DecodedPicture& p) { placement.Add(p); });
  const bool decoded_any = context.damage.pictures > 0;
  // With a trace, a stream whose damage left no picture is a result like any other: every
  // slot missing or unusable (shown grey), not a failed run that would drop the worst trials
  // of a series; a header that announces a mode this decoder lacks is such damage too.
  const bool all_lost = !decoded_any && have_trace && !chunker.failed();
  if (decoded_any || all_lost) placement.Finish(context.unusable_bits);

  error = StreamVerdict(options, chunker, context, decoded_any, all_lost);
  if (!error.empty()) return Fail(error);
  if (!show.error.empty()) return Fail(show.error);
  const PlacementCounts& placed = placement.counts();
  if (plan.with_psnr) {
    if (!show.original_ok || show.measured == 0) return Fail("cannot read the original pictures of " + original_name);
  }
  if (!PutResultsInPlace(options, plan, show, sink, placed, &error)) return Fail(error);
  PrintRunSummary(options, plan, context, show.tally, placed);
  return qorv::base::EXIT_DONE;
}

}  // namespace qorvdec
