#include "decoder/placement/picture_placement.h"

#include <algorithm>

namespace qorv::decoder {

namespace {

// How far ahead a picture's TR is looked for among the slots.
constexpr int MATCH_WINDOW = 8;
// Pictures after the one being placed whose TRs are consulted.
constexpr std::size_t FOLLOWERS = 2;
// Without a trace: TR steps below this are steps forward; the most slots one gap may leave.
constexpr int FORWARD_STEPS = 128;
constexpr int MOST_LOST_IN_A_GAP = 32;
// Steps of one length before gaps count pictures lost in them.
constexpr int AGREEING_STEPS = 3;
// Steps seen, nine in ten alike, or steps seen all alike, before a gap of one more than the
// step counts as a loss: the first steps of a stream whose picture rate is not the clock's
// (five of 1, then 2, for 25 Hz on the 29.97 Hz clock) look like one step and a loss.
constexpr int ONE_STEP_EVIDENCE = 16;
constexpr int PURE_STEP_EVIDENCE = 6;

// How far TR `tr` lies ahead of `from`, mod 256; steps forward are below FORWARD_STEPS.
int Ahead(int tr, int from) { return (tr - from + 256) % 256; }
bool IsForward(int distance) { return distance > 0 && distance < FORWARD_STEPS; }

// Damage of a picture header: taken from copies or corrected. It can hide a lost picture (the
// start code or header of a picture beside it may have gone too), where macroblocks concealed
// in a picture say nothing of the pictures around it.
bool HeaderDamaged(const DecodedPicture& p) { return p.header_recovered || p.size_corrected || p.tr_corrected; }

// A picture whose TR is as sent, as far as the decoder can tell: a copy repeats it, or its
// header came through undamaged (a TR read wrongly fits no run of slots).
bool TrTrusted(const DecodedPicture& p) { return p.tr_confirmed || !HeaderDamaged(p); }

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
// scale, so a damaged high TR bit is not read as a time base. Beside damage (a picture with
// concealed macroblocks, data between that gave no picture) pictures may have been lost, which
// looks like a larger scale: one is taken there only when the TRs name no slots as input
// picture numbers.
void PicturePlacement::LearnScale() {
  if (scale_known_ || held_.size() <= FOLLOWERS) return;
  bool intact = true;
  for (std::size_t k = 0; k < held_.size(); ++k) {
    const DecodedPicture& p = held_[k];
    if (!TrTrusted(p)) return;
    intact = intact && (p.tr_confirmed || DecodedWithoutFault(p)) && (k == 0 || p.unusable_before.empty());
  }
  if (!intact) {
    bool named = true;
    for (int k = 0, from = next_; k < static_cast<int>(held_.size()) && named; ++k) {
      from = SlotOf(held_[static_cast<std::size_t>(k)].temporal_reference, from);
      named = from >= 0;
      ++from;
    }
    if (named) return;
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
// leaves no room before it for the pictures from the claimed slot on: pictures come in order,
// so the claim is damaged (also when a picture between repeats the claimed TR).
bool PicturePlacement::Contradicted(int claimed) const {
  const int tr = held_.front().temporal_reference % 256;
  int pictures = 0;
  for (std::size_t k = 1; k < held_.size(); ++k) {
    if (held_[k].tr_unknown) continue;
    ++pictures;
    if (held_[k].temporal_reference % 256 == tr) continue;
    const int slot = SlotOf(held_[k].temporal_reference, next_ + 1);
    if (slot >= 0) return slot < claimed + pictures;
  }
  return false;
}

// The slot of a picture without a TR of its own: the last one the first later picture whose
// TR names a slot (with the trace) or lies ahead of the last TR (without) leaves before it
// and the pictures between, as for data that gave no picture; -1 where they leave none (bit
// errors, unlike a lost start code, leave a picture's data without a header where the next
// TR follows the last one). Without a later TR: the next slot.
int PicturePlacement::SlotForUnknownTr(int step) const {
  step = std::max(step, 1);
  int pictures = 0;
  for (std::size_t k = 1; k < held_.size(); ++k) {
    if (held_[k].tr_unknown) continue;
    ++pictures;
    if (!frames_.empty()) {
      const int slot = SlotOf(held_[k].temporal_reference, next_);
      if (slot >= 0) return slot - pictures >= next_ ? slot - pictures : -1;
      continue;
    }
    const int ahead = Ahead(held_[k].temporal_reference % 256, last_tr_);
    if (IsForward(ahead))
      return ahead >= (pictures + 1) * step ? next_ + std::min(ahead / step - pictures - 1, MOST_LOST_IN_A_GAP) : -1;
  }
  return next_;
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

// The steps so far between pictures whose TRs were taken as sent. A regular step is one
// that came at least twice and in one step of ten: a rate-control skip now and then is none.
PicturePlacement::StepSummary PicturePlacement::Steps() const {
  StepSummary s;
  for (int k = 1; k < FORWARD_STEPS; ++k) {
    const int n = step_counts_[static_cast<std::size_t>(k)];
    s.total += n;
    if (n > s.commonest_count) {
      s.commonest = k;
      s.commonest_count = n;
    }
  }
  for (int k = 1; k < FORWARD_STEPS; ++k) {
    const int n = step_counts_[static_cast<std::size_t>(k)];
    if (n < 2 || n * 10 < s.total) continue;
    s.longest_regular = k;
    s.regular_units += n * k;
    s.regular_steps += n;
  }
  return s;
}

// What the pictures after the front one say of its TR. The first of them whose TR differs
// from the front's and lies ahead of the last TR or of the front's decides: it follows the
// one it lies nearer ahead of. A TR behind the last is believed only when they follow it (the
// last TR was then the damaged one), a TR equal to the last one only when the next TR comes
// within a step per picture of it (two pictures of one TR begin ffmpeg's 30 Hz streams).
// Without such a picture a TR ahead of the last one, or equal to it, is believed.
PicturePlacement::TrVerdict PicturePlacement::JudgeTrWithoutTrace(const StepSummary& steps) const {
  const DecodedPicture& p = held_.front();
  const int tr = p.temporal_reference % 256;
  const int gap = Ahead(tr, last_tr_);
  TrVerdict verdict;
  verdict.damaged = !p.tr_confirmed && gap >= FORWARD_STEPS;
  int pictures = 0;
  for (std::size_t k = 1; k < held_.size(); ++k) {
    if (held_[k].tr_unknown) continue;
    ++pictures;
    const int t = held_[k].temporal_reference % 256;
    if (t == tr) continue;
    const int from_last = Ahead(t, last_tr_);
    const int from_front = Ahead(t, tr);
    if (!IsForward(from_last) && !IsForward(from_front)) continue;  // a damaged TR, or both are
    const bool follows_front = IsForward(from_front) && (!IsForward(from_last) || from_front < from_last);
    if (p.tr_confirmed) {
      verdict.damaged = false;
    } else if (gap == 0) {
      verdict.damaged = steps.commonest_count >= AGREEING_STEPS && from_last > pictures * steps.longest_regular;
    } else {
      verdict.damaged = !follows_front;
    }
    verdict.follower_ahead = from_last;
    verdict.follower_pictures = pictures;
    verdict.borne_out = follows_front && from_front <= (pictures + 1) * std::max(steps.longest_regular, 1);
    break;
  }
  return verdict;
}

// The slots a picture's TR leaves before it, where pictures were lost: once three steps agree,
// a gap longer than every regular step counts the pictures it holds at their mean step, when
// damage lies next to it (a picture header beside it was damaged, or data between gave no picture)
// or the stream keeps one step (nine of ten so far), and the pictures after it bear the TR out
// (or a copy does). Between intact pictures of a stream whose steps vary, a longer step may
// be the encoder's (a skipped picture).
int PicturePlacement::LostBeforeWithoutTrace(const StepSummary& steps, const TrVerdict& verdict) const {
  const DecodedPicture& p = held_.front();
  const int gap = Ahead(p.temporal_reference % 256, last_tr_);
  if (!IsForward(gap) || last_implied_) return 0;
  // Data between that gave no picture was a picture each, as far as the TRs leave room.
  const int unusable = std::min(static_cast<int>(p.unusable_before.size()), gap - 1);
  return std::max(unusable, LostInGap(steps, verdict, gap));
}

int PicturePlacement::LostInGap(const StepSummary& steps, const TrVerdict& verdict, int gap) const {
  const DecodedPicture& p = held_.front();
  if (steps.commonest_count < AGREEING_STEPS || steps.regular_steps == 0 || gap <= steps.longest_regular) return 0;
  // Slots at the regular steps' mean over a TR distance.
  const auto slots = [&steps](int distance) {
    return (2 * distance * steps.regular_steps + steps.regular_units) / (2 * steps.regular_units);
  };
  int lost = slots(gap) - 1;
  // No more than the next TR leaves room for: a damaged TR may equal the next one.
  if (verdict.follower_pictures > 0) lost = std::min(lost, slots(verdict.follower_ahead) - verdict.follower_pictures - 1);
  if (lost < 1) return 0;
  // One more than the step is also the rhythm of a picture rate just below the clock's
  // (steps of 1 and now and then 2: after two of 1 at 20 Hz, four at 24 Hz, five at 25 Hz on
  // the 29.97 Hz clock): a loss in a stream that kept one step for long, or has had no other
  // yet over more steps than those rates allow, or a rate at or above the clock's (a TR
  // repeated: ffmpeg's 30 Hz), or where data between gave no picture.
  const bool one_step = steps.commonest_count * 10 >= steps.total * 9;
  const bool rhythm_ruled_out = (steps.total >= ONE_STEP_EVIDENCE && one_step) ||
                                (steps.commonest_count == steps.total && steps.total >= PURE_STEP_EVIDENCE) ||
                                (steps.commonest == 1 && repeated_trs_ > 0) || !p.unusable_before.empty();
  if (gap <= steps.commonest + 1 && !rhythm_ruled_out) return 0;
  const bool damage_near = last_header_damaged_ || HeaderDamaged(p) || !p.unusable_before.empty();
  if (!(damage_near || one_step) || !(verdict.borne_out || p.tr_confirmed)) return 0;
  return std::min(lost, MOST_LOST_IN_A_GAP);
}

// A picture judged to carry a damaged TR takes the next slot, and the progression goes on from
// the TR that slot implies: the last one and a step (less when the next TR comes sooner).
void PicturePlacement::PlaceWithoutTrace() {
  const DecodedPicture& p = held_.front();
  const int tr = p.temporal_reference % 256;
  if (last_tr_ < 0) {
    EmitUnfilled(next_ + static_cast<int>(unusable_.size()));  // pictures before the first one
    Emit(next_++, &p, PlacementNote::NONE);
    last_tr_ = tr;
    last_header_damaged_ = HeaderDamaged(p);
    return;
  }
  const StepSummary steps = Steps();
  if (p.tr_unknown) {
    PlaceUnknownTr(steps.commonest);
    return;
  }
  const TrVerdict verdict = JudgeTrWithoutTrace(steps);
  if (verdict.damaged) {
    ++counts_.damaged_tr;
    EmitUnfilled(next_);
    Emit(next_++, &p, PlacementNote::TR_TAKEN_AS_DAMAGED);
    int step = steps.commonest;
    if (verdict.follower_pictures > 0 && (step == 0 || step >= verdict.follower_ahead))
      step = verdict.follower_ahead / (verdict.follower_pictures + 1);
    last_tr_ = (last_tr_ + step) % 256;
    last_implied_ = true;
    last_header_damaged_ = true;
    return;
  }
  const int lost = LostBeforeWithoutTrace(steps, verdict);
  EmitUnfilled(next_ + lost);
  Emit(next_++, &p, PlacementNote::NONE);
  const int gap = Ahead(tr, last_tr_);
  if (lost == 0 && IsForward(gap) && !last_implied_) ++step_counts_[static_cast<std::size_t>(gap)];
  if (gap == 0 && !last_implied_) ++repeated_trs_;
  last_tr_ = tr;
  last_implied_ = false;
  last_header_damaged_ = HeaderDamaged(p);
}

// A picture without a TR of its own takes the slot the TRs after it leave, or none; without a
// trace the progression goes on from the TR that slot implies.
void PicturePlacement::PlaceUnknownTr(int step) {
  const DecodedPicture& p = held_.front();
  const int slot = SlotForUnknownTr(step);
  if (slot < 0) {
    ++counts_.without_slot;
    Emit(-1, &p, PlacementNote::NO_SLOT);
    return;
  }
  ++counts_.damaged_tr;
  if (frames_.empty()) {
    last_tr_ = (last_tr_ + (slot - next_ + 1) * std::max(step, 1)) % 256;
    last_implied_ = false;
    last_header_damaged_ = true;
  }
  EmitUnfilled(slot);
  Emit(next_++, &p, PlacementNote::TR_TAKEN_AS_DAMAGED);
}

void PicturePlacement::PlaceFirst() {
  const DecodedPicture& p = held_.front();
  unusable_.insert(unusable_.end(), p.unusable_before.begin(), p.unusable_before.end());
  if (p.repeated) {
    ++counts_.duplicates;
    Emit(-1, &p, PlacementNote::DUPLICATE);
  } else if (frames_.empty()) {
    PlaceWithoutTrace();
  } else if (next_ >= static_cast<int>(frames_.size())) {
    ++counts_.beyond_trace;
    Emit(-1, &p, PlacementNote::BEYOND_TRACE);
  } else if (p.tr_unknown) {
    PlaceUnknownTr(1);
  } else {
    LearnScale();
    int slot = next_;
    PlacementNote note = PlacementNote::NONE;
    const int named = SlotOf(p.temporal_reference % 256, next_);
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
  }
  held_.pop_front();
}

// The front picture is placed once FOLLOWERS pictures with TRs of their own come after it
// (or, in data of little else, once MATCH_WINDOW more are held).
void PicturePlacement::Add(const DecodedPicture& picture) {
  held_.push_back(picture);
  const auto with_tr = std::count_if(held_.begin() + 1, held_.end(), [](const DecodedPicture& p) { return !p.tr_unknown; });
  if (with_tr >= static_cast<std::ptrdiff_t>(FOLLOWERS) || held_.size() > FOLLOWERS + MATCH_WINDOW) PlaceFirst();
}

void PicturePlacement::Finish(const std::vector<std::size_t>& unusable_bits) {
  while (!held_.empty()) PlaceFirst();
  unusable_.insert(unusable_.end(), unusable_bits.begin(), unusable_bits.end());
  // Without a trace the unusable pictures after the last decoded one are reported all the same.
  EmitUnfilled(frames_.empty() ? next_ : static_cast<int>(frames_.size()));
}

}  // namespace qorv::decoder
