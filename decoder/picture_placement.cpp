#include "decoder/picture_placement.h"

namespace qorvdec {

namespace {

// How far ahead a picture's TR is looked for among the slots.
constexpr int MATCH_WINDOW = 8;
// Pictures after the one being placed whose TRs are consulted.
constexpr std::size_t FOLLOWERS = 2;

}  // namespace

int PicturePlacement::SlotOf(int temporal_reference, int from) const {
  const int slots = static_cast<int>(frames_.size());
  for (int k = from; k < slots && k < from + MATCH_WINDOW; ++k) {
    if ((frames_[k] - frames_[0]) % 256 == temporal_reference % 256) return k;
  }
  return -1;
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

void PicturePlacement::PlaceFirst() {
  const DecodedPicture& p = held_.front();
  const int tr = p.temporal_reference % 256;
  if (last_tr_ == tr) {
    ++counts_.duplicates;
    Emit(-1, &p, PlacementNote::DUPLICATE);
  } else if (frames_.empty()) {
    Emit(next_++, &p, PlacementNote::NONE);
    last_tr_ = tr;
  } else if (next_ >= static_cast<int>(frames_.size())) {
    ++counts_.beyond_trace;
    Emit(-1, &p, PlacementNote::BEYOND_TRACE);
  } else {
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
    for (; next_ < slot; ++next_) {
      ++counts_.lost;
      Emit(next_, nullptr, PlacementNote::NONE);
    }
    Emit(next_++, &p, note);
    last_tr_ = tr;
  }
  held_.pop_front();
}

void PicturePlacement::Add(const DecodedPicture& picture) {
  held_.push_back(picture);
  if (held_.size() > FOLLOWERS) PlaceFirst();
}

void PicturePlacement::Finish() {
  while (!held_.empty()) PlaceFirst();
  for (; next_ < static_cast<int>(frames_.size()); ++next_) {
    ++counts_.lost;
    Emit(next_, nullptr, PlacementNote::NONE);
  }
}

}  // namespace qorvdec
