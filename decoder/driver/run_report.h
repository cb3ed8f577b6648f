// The run's results for other programs: one CSV line per picture of the timeline (-csv) and
// the run's summary as one JSON object (-json).
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "base/replacing_file.h"
#include "decoder/driver/decoder_options.h"
#include "decoder/driver/psnr_trace.h"
#include "decoder/picture/decoder_context.h"
#include "decoder/placement/picture_placement.h"

namespace qorvdec {

// What became of one slot of the timeline. `missing`: nothing of it arrived; `unusable`: its
// data arrived but gave no picture; `damaged`: decoded with a fault (concealed macroblocks, a
// damaged segment or a header taken from copies).
enum class SlotState { DECODED, DAMAGED, UNUSABLE, MISSING };
const char* SlotStateName(SlotState state);
SlotState StateOf(const qorv::decoder::PlacedPicture& placed);

struct PictureQuality {
  PlanePsnr psnr;
  double ssim_y = 0;
};

// Figures of the whole run, gathered as the slots are shown: the one source of every count
// the reports give (CSV, JSON, the damage summary), so a picture the placement drops (a
// duplicate, one after the trace's last slot) counts in none of them.
struct RunTally {
  int slots = 0;
  int states[4] = {};     // by SlotState
  std::size_t bits = 0;   // of the pictures shown (decoded, damaged or unusable)
  qorv::decoder::DamageSummary damage;   // of the pictures shown; `pictures` counts the decoded and damaged ones
  PictureQuality sum;
  int measured = 0;
  int fills[3] = {};                   // shown pictures with lost macroblocks, by FillKind
  int fill_reasons[qorv::decoder::FILL_REASONS] = {};  // and by FillReason
  void Add(const qorv::decoder::PlacedPicture& placed, const PictureQuality* quality);
  int count(SlotState state) const { return states[static_cast<int>(state)]; }
};

// Display-time figures: every input picture from the first coded to the last, each scored
// against the picture on screen at its time (the encoder's skipped ones against the one
// shown before them).
struct DisplayTally {
  int pictures = 0;
  int skipped = 0;        // input pictures between coded ones
  PictureQuality sum;
  void Add(const PictureQuality& quality, bool was_skipped);
};

// The CSV file, written one line per shown slot; the first failure is kept and ends writing.
class CsvReport {
 public:
  // `with_quality`: the PSNR and SSIM columns (a run with a trace).
  bool Open(const std::string& name, bool with_quality);
  // `index`: the slot; `source`: its input picture number (none without a trace).
  void Write(int index, std::optional<int> source, const qorv::decoder::PlacedPicture& placed,
             const PictureQuality* quality);
  // A line of state `skipped` for input picture `source`, which the encoder did not code.
  void WriteSkipped(int source, const PictureQuality& quality);
  // Puts the complete file in place; false with the reason in error() when a write or the
  // close failed (nothing is left then). A report never closed is removed.
  bool Close();
  bool open() const { return file_ != nullptr; }
  const std::string& error() const { return error_; }

 private:
  // The columns after the state's: quality (with_quality_), counts and fill of `p` (none: zero).
  void WriteRest(const qorv::decoder::DecodedPicture* p, const PictureQuality* quality);

  qorv::base::ReplacingFile output_;
  std::FILE* file_ = nullptr;  // output_'s while open
  std::string name_;
  bool with_quality_ = false;
  bool failed_ = false;
  int write_errno_ = 0;
  std::string error_;
};

struct JsonFacts {
  const DecoderOptions& options;
  const RunTally& tally;
  bool with_quality;
  const DisplayTally* display;  // null without -display
};

// The summary as written to options.json; `replaced`: set when a name held bytes that are
// not UTF-8, written as U+FFFD.
std::string JsonSummaryText(const JsonFacts& facts, bool* replaced);

}  // namespace qorvdec
