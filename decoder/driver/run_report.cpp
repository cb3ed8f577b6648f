/*
 * Counts what became of each timeline slot and writes the results as CSV lines and one JSON
 * summary. StateOf classifies a slot, and both the tally and the CSV use it, so their states
 * agree. RunTally and DisplayTally keep only sums and counts; the averages are formed when
 * JsonSummaryText is called. CsvReport runs from Open through its line writers to Close: a failed
 * line stops further writing, and Close reports it.
 */
#include "decoder/driver/run_report.h"

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "codec/y4m.h"

using qorv::decoder::DecodedPicture;
using qorv::decoder::FillKind;
using qorv::decoder::PlacedPicture;

namespace qorvdec {

namespace {

// Indexed by the value of SlotState, so the order here must follow the enum.
constexpr const char* STATE_NAMES[] = {"decoded", "damaged", "unusable", "missing"};

// Callers clear errno before the operation, or a stale value would be given as the reason.
std::string Reason() { return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string(); }

int DamagedSegments(const DecodedPicture& p) {
  int damaged = 0;
  for (const qorv::decoder::SegmentRecord& s : p.segments) damaged += s.damaged ? 1 : 0;
  return damaged;
}

// One shown picture's part of the run's damage, counted as the decoder counts it.
void AddDamage(qorv::decoder::DamageSummary& d, const DecodedPicture& p) {
  ++d.pictures;
  d.damaged_segments += DamagedSegments(p);
  d.concealed_macroblocks += p.concealed;
  d.concealing.copied += p.concealing.copied;
  d.concealing.motion += p.concealing.motion;
  d.concealing.spatial += p.concealing.spatial;
  d.found.Add(p.detected);
  // A rebuilt picture is counted as rebuilt and not also as a recovered header; a header recovered
  // and a size corrected in one picture count once. A corrected temporal reference is added
  // separately, so a picture with a recovered header and a corrected reference adds two.
  if (p.rebuilt) {
    ++d.rebuilt_pictures;
  } else if (p.header_recovered || p.size_corrected) {
    ++d.recovered_headers;
  }
  if (p.tr_corrected) ++d.recovered_headers;
}

// Data that gave no picture still arrived, so its bits are counted from the slot itself.
std::size_t BitsOf(const PlacedPicture& placed) {
  return placed.picture != nullptr ? placed.picture->bits : placed.unusable_bits;
}

}  // namespace

const char* SlotStateName(SlotState state) { return STATE_NAMES[static_cast<int>(state)]; }

SlotState StateOf(const PlacedPicture& placed) {
  // A picture that was decoded is never unusable or missing, whatever the note says; the note
  // decides only for slots without a picture.
  if (placed.picture != nullptr) return DecodedWithoutFault(*placed.picture) ? SlotState::DECODED : SlotState::DAMAGED;
  return placed.note == qorv::decoder::PlacementNote::UNUSABLE ? SlotState::UNUSABLE : SlotState::MISSING;
}

void RunTally::Add(const PlacedPicture& placed, const PictureQuality* quality) {
  ++slots;
  const SlotState state = StateOf(placed);
  ++states[static_cast<int>(state)];
  bits += BitsOf(placed);
  if (placed.picture != nullptr) AddDamage(damage, *placed.picture);
  // Counted here because AddDamage runs only for slots with a picture.
  if (state == SlotState::UNUSABLE) ++damage.unusable_pictures;
  // Pictures without a fill are in neither array, so the fills and the reasons add up to the same
  // number of pictures.
  if (placed.picture != nullptr && placed.picture->fill.fill != FillKind::NONE) {
    ++fills[static_cast<int>(placed.picture->fill.fill)];
    ++fill_reasons[static_cast<int>(placed.picture->fill.reason)];
  }
  // A slot without a score leaves both the sums and `measured` alone, so the average covers scored
  // pictures only and is not pulled towards zero.
  if (quality == nullptr) return;
  sum.psnr.y += quality->psnr.y;
  sum.psnr.cb += quality->psnr.cb;
  sum.psnr.cr += quality->psnr.cr;
  sum.ssim_y += quality->ssim_y;
  ++measured;
}

// Skipped pictures are scored too and count in `pictures`, so the average is over coded and
// skipped ones together.
void DisplayTally::Add(const PictureQuality& quality, bool was_skipped) {
  ++pictures;
  skipped += was_skipped ? 1 : 0;
  sum.psnr.y += quality.psnr.y;
  sum.psnr.cb += quality.psnr.cb;
  sum.psnr.cr += quality.psnr.cr;
  sum.ssim_y += quality.ssim_y;
}

// The header's columns must stay in step with Write, WriteSkipped and WriteRest, which print
// fields by position. The quality choice is kept for the lines that follow.
bool CsvReport::Open(const std::string& name, bool with_quality) {
  name_ = name;
  with_quality_ = with_quality;
  errno = 0;
  if (!output_.Open(name, "w")) {
    error_ = "cannot write " + name + Reason();
    return false;
  }
  // Set only after a successful open: a null file_ makes the line writers return at once, and
  // open() reports it.
  file_ = output_.get();
  std::fputs("index,source_picture,tr,type,bits,state,damaged_segments,concealed_macroblocks", file_);
  if (with_quality) std::fputs(",psnr_y,psnr_cb,psnr_cr,ssim_y", file_);
  // Added after the first columns, so readers of those keep working.
  std::fputs(",concealed_copy,concealed_motion,concealed_spatial", file_);
  for (const char* check : qorv::decoder::CHECK_NAMES) std::fprintf(file_, ",found_%s", check);
  std::fputs(",fill,fill_reason", file_);
  std::fputc('\n', file_);
  return true;
}

void CsvReport::Write(int index, std::optional<int> source, const PlacedPicture& placed, const PictureQuality* quality) {
  if (file_ == nullptr || failed_) return;
  const DecodedPicture* p = placed.picture;
  std::fprintf(file_, "%d,", index);
  // Without a source number the field stays empty, but its comma is still written below.
  if (source) std::fprintf(file_, "%d", *source);
  if (p != nullptr) {
    std::fprintf(file_, ",%d,%c,%zu,%s,%d,%d", p->temporal_reference, p->coding_type == 0 ? 'I' : 'P', p->bits,
                 SlotStateName(StateOf(placed)), DamagedSegments(*p), p->concealed);
  } else {
    // Keeps the eight leading columns: slot 4 with source 12 and nothing received gives
    // "4,12,,-,0,missing,0,0", the empty field being the temporal reference.
    std::fprintf(file_, ",,-,%zu,%s,0,0", placed.unusable_bits, SlotStateName(StateOf(placed)));
  }
  WriteRest(p, quality);
}

void CsvReport::WriteSkipped(int source, const PictureQuality& quality) {
  if (file_ == nullptr || failed_) return;
  // The line starts with a comma because a skipped picture has no slot index; its temporal
  // reference is empty as well.
  std::fprintf(file_, ",%d,,-,0,skipped,0,0", source);
  WriteRest(nullptr, &quality);
}

void CsvReport::WriteRest(const DecodedPicture* p, const PictureQuality* quality) {
  if (with_quality_) {
    if (quality != nullptr) {
      std::fprintf(file_, ",%.4f,%.4f,%.4f,%.6f", quality->psnr.y, quality->psnr.cb, quality->psnr.cr,
                   quality->ssim_y);
    } else {
      // Four empty fields, one for each quality column, keep the later columns in their places
      // when a slot has no score.
      std::fputs(",,,,", file_);
    }
  }
  // Slots without a picture print these defaults, so every line has the same number of fields.
  const qorv::decoder::ConcealCounts none_concealed;
  const qorv::decoder::CheckCounts none_found;
  const qorv::decoder::ConcealCounts& c = p != nullptr ? p->concealing : none_concealed;
  std::fprintf(file_, ",%d,%d,%d", c.copied, c.motion, c.spatial);
  for (const int found : (p != nullptr ? p->detected : none_found).found) std::fprintf(file_, ",%d", found);
  const qorv::decoder::FillDecision fill = p != nullptr ? p->fill : qorv::decoder::FillDecision{};
  std::fprintf(file_, ",%s,%s", FillKindName(fill.fill), FillReasonName(fill.reason));
  errno = 0;
  if (std::fputc('\n', file_) == EOF && !failed_) {
    failed_ = true;
    // Kept now because later calls may change errno before Close builds its message.
    write_errno_ = errno;
  }
}

bool CsvReport::Close() {
  // Without an open file the result depends on error_: true if Open was never called, false if it
  // failed. A second Close repeats the first one's answer.
  if (file_ == nullptr) return error_.empty();
  file_ = nullptr;
  if (failed_) {
    output_.Abandon();
    // Restored after Abandon, which may itself have changed errno, so the message names the cause
    // of the failed line.
    errno = write_errno_;
    error_ = "cannot write " + name_ + Reason();
  } else if (!output_.Commit()) {
    error_ = "cannot write " + name_ + Reason();
  }
  return error_.empty();
}

namespace {

using json = nlohmann::ordered_json;

// Coded is all slots but the missing ones: 10 slots with 1 missing give 9, which is decoded,
// damaged and unusable together.
json PicturesJson(const RunTally& t) {
  return {{"timeline", t.slots},
          {"coded", t.slots - t.states[static_cast<int>(SlotState::MISSING)]},
          {"decoded", t.states[static_cast<int>(SlotState::DECODED)]},
          {"damaged", t.states[static_cast<int>(SlotState::DAMAGED)]},
          {"unusable", t.states[static_cast<int>(SlotState::UNUSABLE)]},
          {"missing", t.states[static_cast<int>(SlotState::MISSING)]}};
}

// The averages of a sum of `n` pictures' scores.
json AverageJson(const PictureQuality& sum, double n) {
  // The PSNR average is the mean of the pictures' decibel values, not the PSNR of their mean
  // error. `n` must not be zero; both callers test that first.
  return {{"psnr_y", sum.psnr.y / n},
          {"psnr_cb", sum.psnr.cb / n},
          {"psnr_cr", sum.psnr.cr / n},
          {"ssim_y", sum.ssim_y / n}};
}

// The display-time figures; null without a picture scored.
json DisplayJson(const DisplayTally& shown) {
  if (shown.pictures == 0) return nullptr;
  return {{"pictures", shown.pictures},
          {"skipped", shown.skipped},
          {"average", AverageJson(shown.sum, shown.pictures)}};
}

json OptionsJson(const DecoderOptions& o) {
  // The y4m case uses the same name test as PictureSink::OpenRaw, so the summary names the format
  // that was written.
  const char* output = o.output == OutputFormat::TGA ? "tga"
                       : o.output != OutputFormat::RAW ? "none"
                       : qorv::codec::NamesY4m(o.output_name) ? "y4m"
                                                       : "raw";
  return {{"output", output},
          {"output_name", o.output_name},
          {"verbose", o.verbose},
          {"quiet", o.quiet},
          {"low_level_trace", o.trace},
          {"double_size", o.double_size},
          {"loop", o.loop},
          {"frame_rate", o.frame_rate},
          {"psnr_summary", o.psnr_summary},
          {"csv", o.csv},
          {"original", o.original},
          {"conceal", ConcealMethodName(o.conceal)}};
}

// The pictures by the fill the concealment chose, and by the reason it chose it.
json FillsJson(const RunTally& t) {
  return {{FillKindName(FillKind::TEMPORAL), t.fills[static_cast<int>(FillKind::TEMPORAL)]},
          {FillKindName(FillKind::SPATIAL), t.fills[static_cast<int>(FillKind::SPATIAL)]}};
}

json FillReasonsJson(const RunTally& t) {
  // Starting from an object keeps each listed reason present even when its count is zero.
  json reasons = json::object();
  // Starts at METHOD, so reasons with a lower value are not listed.
  for (int k = static_cast<int>(qorv::decoder::FillReason::METHOD); k < qorv::decoder::FILL_REASONS; ++k)
    reasons[FillReasonName(static_cast<qorv::decoder::FillReason>(k))] = t.fill_reasons[k];
  return reasons;
}

}  // namespace

std::string JsonSummaryText(const JsonFacts& facts, bool* replaced) {
  const DecoderOptions& o = facts.options;
  const RunTally& t = facts.tally;
  // Null rather than zeros when there is no quality data or nothing was scored, which also avoids
  // dividing by zero.
  const json average = facts.with_quality && t.measured > 0 ? AverageJson(t.sum, t.measured) : json(nullptr);
  const qorv::decoder::DamageSummary& d = t.damage;
  json found = json::object();
  for (std::size_t k = 0; k < qorv::decoder::CHECK_KINDS; ++k) found[qorv::decoder::CHECK_NAMES[k]] = d.found.found[k];
  // The ordered JSON type keeps keys in insertion order, so the order here is the order in the
  // text.
  json summary = {{"stream", o.stream},
                  {"pictures", PicturesJson(t)},
                  {"macroblocks_concealed", d.concealed_macroblocks},
                  {"headers_recovered", d.recovered_headers},
                  {"damaged_segments", d.damaged_segments},
                  {"bits", t.bits},
                  {"average", average},
                  {"options", OptionsJson(o)},
                  {"concealed_by", {{"copy", d.concealing.copied},
                                    {"motion", d.concealing.motion},
                                    {"spatial", d.concealing.spatial}}},
                  {"damage_found_by", found},
                  {"pictures_filled", FillsJson(t)},
                  {"fill_reasons", FillReasonsJson(t)}};
  // Only when asked, so the summary of other runs keeps its keys.
  if (facts.display != nullptr) summary["display"] = DisplayJson(*facts.display);
  // Names are bytes: one that is not UTF-8 cannot be a JSON string as it is.
  const std::string strict = summary.dump(2, ' ', false, json::error_handler_t::ignore);
  // The two dumps treat bad bytes differently: for a name of a, byte 0xFF and b, the first gives
  // "ab" and this one puts U+FFFD between the letters. They are equal when there was no such byte,
  // so comparing them sets `replaced`.
  std::string text = summary.dump(2, ' ', false, json::error_handler_t::replace);
  *replaced = strict != text;
  return text + '\n';
}

}  // namespace qorvdec
