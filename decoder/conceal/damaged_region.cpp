/*
 * Keeps the state of each macroblock while a picture decodes. `placed_` lists what stands of the
 * current segment, and LoseLast undoes both records together, so macroblocks are taken back from
 * the segment's end. BeginSegment must come before a segment's Decoded calls; it empties the list
 * but leaves earlier segments' states alone.
 */
#include "decoder/conceal/damaged_region.h"

#include <algorithm>

#include "decoder/conceal/doubtful_macroblocks.h"

namespace qorv::decoder {

DamagedRegion::DamagedRegion(const codec::PictureGeometry& geometry)
    : geometry_(geometry), states_(static_cast<std::size_t>(geometry.macroblocks()), MB_LOST) {}

void DamagedRegion::BeginSegment(int first_address) {
  first_address_ = first_address;
  placed_.clear();
}

void DamagedRegion::Decoded(int address, std::size_t first_bit) {
  states_[static_cast<std::size_t>(address)] = MB_DECODED;
  placed_.push_back({address, first_bit});
}

void DamagedRegion::LoseLast() {
  states_[static_cast<std::size_t>(placed_.back().first)] = MB_LOST;
  placed_.pop_back();
}

void DamagedRegion::CheckFailed(std::size_t bit, const codec::Image& picture) {
  // Clamped because the type is unsigned: bit 2000 gives 1200, bit 500 gives 0, which takes back
  // the whole segment.
  const std::size_t window_from = bit > DOUBTFUL_BITS ? bit - DOUBTFUL_BITS : 0;
  for (int k = 0; !placed_.empty() && (k < DOUBTFUL_MBS || placed_.back().second >= window_from); ++k) LoseLast();
  std::vector<int> addresses;
  addresses.reserve(placed_.size());
  for (const auto& [address, first_bit] : placed_) addresses.push_back(address);
  // An index into `placed_`, so shrinking to that size loses the implausible macroblock and those
  // after it.
  const std::size_t keep = FirstImplausible(geometry_, states_, first_address_, addresses, picture);
  while (placed_.size() > keep) LoseLast();
}

void DamagedRegion::CountDisagrees() {
  while (!placed_.empty()) LoseLast();
}

void DamagedRegion::PacketLost(int column, int row, codec::VectorField& vectors) const {
  if (IsDecoded(row * geometry_.mb_columns + column)) return;
  vectors.At(row + 1, column + 1) = codec::MotionVector{};  // zero, INTER
}

bool DamagedRegion::DecodedFrom(int address) const {
  return std::all_of(states_.begin() + address, states_.end(), [](std::uint8_t s) { return s != MB_LOST; });
}

}  // namespace qorv::decoder
