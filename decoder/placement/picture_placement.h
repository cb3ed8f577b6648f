// Where each decoded picture is shown. With a trace, the coded pictures of the trace are the
// slots: a picture goes to the slot its TR names, unless that TR contradicts the run's
// progression and nothing confirms it. The TR counts the encoder's time base, which is a whole
// multiple of the trace's input picture numbers (more than one when the encoder skipped input
// pictures against it): the scale is learnt from the first run of pictures with undamaged
// headers whose TRs fit the trace. Without a trace the slots follow the TR, each TR judged by
// the pictures after it (a damaged one takes the next slot, and the progression goes on from
// the TR that slot implies); a gap longer than the stream's regular steps leaves slots for
// the pictures lost in it where the evidence allows. Either way the same bytes again are a
// duplicate, and pictures are handed on as soon as the pictures after them have had their
// say, so only a few are held. Unusable pictures (data that gave no picture) are given the
// last unfilled slots before the next decoded picture; the other unfilled slots are missing.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "decoder/picture/picture_decoder.h"

namespace qorv::decoder {

// NO_SLOT: a picture without a TR of its own (decoded with the header of the one before) where
// the TRs around it leave no slot.
enum class PlacementNote { NONE, TR_TAKEN_AS_DAMAGED, DUPLICATE, BEYOND_TRACE, UNUSABLE, NO_SLOT };

struct PlacedPicture {
  int slot = -1;                            // -1: not shown (a duplicate, or past the trace)
  const DecodedPicture* picture = nullptr;  // null: no decoded picture fills the slot
  PlacementNote note = PlacementNote::NONE;  // UNUSABLE (no picture): its data arrived but gave none
  std::size_t unusable_bits = 0;            // of an UNUSABLE one
};

struct PlacementCounts {
  int unfilled = 0;          // slots without a decoded picture: missing or unusable
  int unusable = 0;          // of those, the slots whose data arrived but gave no picture
  int damaged_tr = 0;        // pictures placed by the progression instead of their TR
  int duplicates = 0;
  int without_slot = 0;      // pictures without a TR of their own, where the TRs leave no slot
  int beyond_trace = 0;      // decoded pictures after the trace's last slot
};

class PicturePlacement {
 public:
  // `frames`: the trace's input picture numbers (the TR of slot k is expected at
  // (frames[k] - frames[0]) x scale mod 256); empty: no trace, the pictures in decoding order.
  PicturePlacement(const std::vector<int>& frames, std::function<void(const PlacedPicture&)> emit)
      : frames_(frames), emit_(std::move(emit)) {}

  void Add(const DecodedPicture& picture);
  // Places what is held and, with a trace, reports the slots left unfilled; `unusable_bits`:
  // the unusable pictures after the last decoded one.
  void Finish(const std::vector<std::size_t>& unusable_bits);
  const PlacementCounts& counts() const { return counts_; }
  // TR units per input picture number: learnt (or still 1) by the time the first slot is shown.
  int time_scale() const { return scale_; }

 private:
  int ExpectedTr(int slot, int scale) const;
  int SlotOf(int temporal_reference, int from) const;
  void LearnScale();
  bool Contradicted(int claimed) const;
  int SlotForUnknownTr(int step) const;
  void PlaceUnknownTr(int step);
  void PlaceFirst();
  void Emit(int slot, const DecodedPicture* picture, PlacementNote note);
  void EmitUnfilled(int until);

  // Without a trace.
  struct StepSummary {
    int total = 0;
    int commonest = 0;        // 0: no step yet
    int commonest_count = 0;
    int longest_regular = 0;  // 0: none yet
    int regular_units = 0;    // TR units and steps over the regular steps
    int regular_steps = 0;
  };
  struct TrVerdict {
    bool damaged = false;
    bool borne_out = false;     // the next pictures follow the TR within a few steps
    int follower_ahead = 0;     // the deciding picture's TR ahead of the last TR
    int follower_pictures = 0;  // and its place after the front one (0: none decided)
  };
  StepSummary Steps() const;
  TrVerdict JudgeTrWithoutTrace(const StepSummary& steps) const;
  int LostBeforeWithoutTrace(const StepSummary& steps, const TrVerdict& verdict) const;
  int LostInGap(const StepSummary& steps, const TrVerdict& verdict, int gap) const;
  void PlaceWithoutTrace();

  const std::vector<int>& frames_;
  std::function<void(const PlacedPicture&)> emit_;
  std::deque<DecodedPicture> held_;
  int next_ = 0;          // the first slot not yet filled
  int last_tr_ = -1;       // without a trace: TR of the last slot, mod 256 (-1: none yet)
  bool last_implied_ = false;  // that TR is the one its slot implies: the picture's was damaged
  std::vector<std::size_t> unusable_;  // unusable pictures not yet given a slot, in stream order
  int scale_ = 1;          // TR units per input picture number
  bool scale_known_ = false;
  std::array<int, 256> step_counts_{};  // without a trace: how often each TR step came between believed TRs
  int repeated_trs_ = 0;                 // without a trace: pictures believed with the TR of the one before
  bool last_header_damaged_ = false;     // the last picture's header (or TR) was damaged
  PlacementCounts counts_;
};

}  // namespace qorv::decoder
