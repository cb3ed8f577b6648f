#include "decoder/picture_placement.h"

#include <algorithm>

namespace qorvdec {

namespace {

// How far ahead a picture's TR is looked for among the slots.
constexpr int MATCH_WINDOW = 8;
// Pictures after the one being placed whose TRs are consulted.
constexpr std::size_t FOLLOWERS = 2;
// Without a trace: TR steps below this are steps forward; the most slots one gap may leave.
constexpr int FORWARD_STEPS = 128;
constexpr int MOST_LOST_IN_A_GAP = 32;
// Steps seen before a stream counts as one of a single step: the first steps of a stream
// whose picture rate is not the clock's (five of 1, then 2, for 25 Hz on the 29.97 Hz clock)
// look like one step and a loss.
constexpr int ONE_STEP_EVIDENCE = 16;

// A picture whose TR is as sent, as far as the decoder can tell: a copy repeats it, or the
// whole picture decoded without a fault.
bool TrTrusted(const DecodedPicture& p) { return p.tr_confirmed || DecodedWithoutFault(p); }

}  // namespace

int PicturePlacement::ExpectedTr(int slot, int scale) const {
  return static_cast<int>((static_cast<long long>((frames_[slot] - frames_[0]) % 256) * scale) % 256);
}

int PicturePlacement::SlotOf(int temporal_reference, int from) const {
  const int slots = static_cast<int>(frames_.size());
  for (int k = from; k < slots && k < from + MATCH_WINDOW; ++k) {
    if (ExpectedTr(k, scale_) == temporal_reference % 256) return k;
  }
  return -1;
}

// The held pictures, all trusted, taken as coded one after another from some slot k near the
// next one: their first TR step over the trace's step there gives a scale, which holds when
// every held TR is the one slot k + i expects at that scale. The smallest scale that holds
// is kept; until one does, the TR counts input pictures. A step that wraps past 256 gives no
// scale, so a damaged high TR bit is not read as a time base.
void PicturePlacement::LearnScale() {
  if (scale_known_ || held_.size() <= FOLLOWERS) return;
  for (const DecodedPicture& p : held_) {
    if (!TrTrusted(p)) return;
  }
  const int run = static_cast<int>(held_.size());
  const int last_start = static_cast<int>(frames_.size()) - run;
  const int tr_step = (held_[1].temporal_reference - held_[0].temporal_reference + 256) % 256;
  int best = 0;
  for (int k = std::max(0, next_ - MATCH_WINDOW); k <= last_start && k <= next_ + MATCH_WINDOW; ++k) {
    const int frame_step = frames_[k + 1] - frames_[k];
    if (frame_step <= 0 || tr_step % frame_step != 0) continue;
    const int scale = tr_step / frame_step;
    if (scale < 1 || (best != 0 && scale >= best)) continue;
    bool fits = true;
    for (int i = 0; i < run && fits; ++i) fits = ExpectedTr(k + i, scale) == held_[i].temporal_reference % 256;
    if (fits) best = scale;
  }
  if (best == 0) return;
  scale_ = best;
  scale_known_ = true;
}

// A TR that skips slots is contradicted when the first later picture whose TR names a slot
// names one up to the claimed slot: pictures come in order, so the claim is damaged.
bool PicturePlacement::Contradicted(int claimed) const {
  const int tr = held_.front().temporal_reference % 256;
  for (std::size_t k = 1; k < held_.size(); ++k) {
    if (held_[k].temporal_reference % 256 == tr) continue;
    const int slot = SlotOf(held_[k].temporal_reference, next_ + 1);
    if (slot >= 0) return slot <= claimed;
  }
  return false;
}

void PicturePlacement::Emit(int slot, const DecodedPicture* picture, PlacementNote note) {
  emit_(PlacedPicture{slot, picture, note});
}

// The slots up to `until`: the last of them go to the unusable pictures waiting, the rest are
// missing. Without a trace the unusable pictures are reported in stream order, without slots.
void PicturePlacement::EmitUnfilled(int until) {
  if (frames_.empty() && until == next_) {
    for (const std::size_t bits : unusable_) emit_(PlacedPicture{-1, nullptr, PlacementNote::UNUSABLE, bits});
    unusable_.clear();
    return;
  }
  const int unusable = std::min(until - next_, static_cast<int>(unusable_.size()));
  const int first_unusable = until - unusable;
  for (; next_ < until; ++next_) {
    ++counts_.unfilled;
    if (next_ < first_unusable) {
      Emit(next_, nullptr, PlacementNote::NONE);
    } else {
      ++counts_.unusable;
      const std::size_t bits = unusable_[unusable_.size() - static_cast<std::size_t>(until - next_)];
      emit_(PlacedPicture{next_, nullptr, PlacementNote::UNUSABLE, bits});
    }
  }
  unusable_.clear();
}

// The slots a picture's TR leaves before it at the usual step, where damage shows that
// pictures may have been lost: none until a step is known, nor when its TR is in doubt (not trusted, and the next picture's TR does not follow it
// within a few steps). Also learns the step: the commonest one so far, which a damaged TR
// now and then does not move.
int PicturePlacement::LostBeforeWithoutTrace(const DecodedPicture& p) {
  if (last_tr_ < 0) return 0;
  const int tr = p.temporal_reference % 256;
  const int gap = (tr - last_tr_ + 256) % 256;
  if (gap == 0 || gap >= FORWARD_STEPS) return 0;
  int steps = 0;  // before this one
  for (const int n : step_counts_) steps += n;
  ++step_counts_[static_cast<std::size_t>(gap)];
  int step = 0;
  for (int k = 1; k < FORWARD_STEPS; ++k) {
    if (step_counts_[static_cast<std::size_t>(k)] > (step == 0 ? 0 : step_counts_[static_cast<std::size_t>(step)])) step = k;
  }
  // Between two intact pictures of a stream whose steps vary, a longer step may be the
  // encoder's (a skipped picture): only in a stream of one step, bar the few its losses
  // make, is it a loss.
  const bool one_step = steps >= ONE_STEP_EVIDENCE && (step_counts_[static_cast<std::size_t>(step)] - (gap == step)) * 10 >= steps * 9;
  const bool damage_near = !last_trusted_ || !TrTrusted(p) || !p.unusable_before.empty();
  if (step == 0 || gap <= step || !(damage_near || one_step)) return 0;
  bool borne_out = TrTrusted(p);
  if (!borne_out && held_.size() > 1) {
    const int next_gap = (held_[1].temporal_reference % 256 - tr + 256) % 256;
    borne_out = next_gap > 0 && next_gap <= static_cast<int>(FOLLOWERS) * step;
  }
  if (!borne_out) return 0;
  return std::min((gap + step / 2) / step - 1, MOST_LOST_IN_A_GAP);
}

void PicturePlacement::PlaceFirst() {
  const DecodedPicture& p = held_.front();
  const int tr = p.temporal_reference % 256;
  unusable_.insert(unusable_.end(), p.unusable_before.begin(), p.unusable_before.end());
  if (last_tr_ == tr) {
    ++counts_.duplicates;
    Emit(-1, &p, PlacementNote::DUPLICATE);
  } else if (frames_.empty()) {
    EmitUnfilled(next_ + LostBeforeWithoutTrace(p));
    Emit(next_++, &p, PlacementNote::NONE);
    last_tr_ = tr;
    last_trusted_ = TrTrusted(p);
  } else if (next_ >= static_cast<int>(frames_.size())) {
    ++counts_.beyond_trace;
    Emit(-1, &p, PlacementNote::BEYOND_TRACE);
  } else {
    LearnScale();
    int slot = next_;
    PlacementNote note = PlacementNote::NONE;
    const int named = SlotOf(tr, next_);
    if (named > next_) {
      if (p.tr_confirmed || !Contradicted(named)) {
        slot = named;
      } else {
        note = PlacementNote::TR_TAKEN_AS_DAMAGED;
        ++counts_.damaged_tr;
      }
    }
    EmitUnfilled(slot);
    Emit(next_++, &p, note);
    last_tr_ = tr;
  }
  held_.pop_front();
}

void PicturePlacement::Add(const DecodedPicture& picture) {
  held_.push_back(picture);
  if (held_.size() > FOLLOWERS) PlaceFirst();
}

void PicturePlacement::Finish(const std::vector<std::size_t>& unusable_bits) {
  while (!held_.empty()) PlaceFirst();
  unusable_.insert(unusable_.end(), unusable_bits.begin(), unusable_bits.end());
  // Without a trace the unusable pictures after the last decoded one are reported all the same.
  EmitUnfilled(frames_.empty() ? next_ : static_cast<int>(frames_.size()));
}

}  // namespace qorvdec
