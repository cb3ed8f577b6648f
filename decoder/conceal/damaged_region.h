// What the decoding of a picture tells its concealment: the macroblocks each segment decoded
// (with the bit its data began at) and where a segment was found damaged. Damage shows some
// way after it happened, so a failed check also takes back the macroblocks decoded just before
// it (the doubtful window: those that began in the last DOUBTFUL_BITS, at least the last one)
// and those from the first whose top edge against the decoded row above shows the damage began
// there; a segment whose count disagrees with the next header is taken back whole. Each is
// judged as its segment closes: the decoding of the picture goes on from the macroblocks that
// stand (a header whose first macroblock is decoded is not decoded over it). What is left
// MB_LOST is what ConcealLostMacroblocks fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "codec/picture_geometry.h"
#include "codec/types.h"
#include "codec/vector_field.h"

namespace qorv::decoder {

// Per macroblock of the picture being decoded and concealed.
enum MacroblockState : std::uint8_t { MB_LOST = 0, MB_DECODED = 1, MB_CONCEALED = 2 };

// The doubtful window before a failed check. (Eight macroblocks in an INTRA picture paid while
// lost areas could stay grey; since the fill leaves none and the edge with the row above
// judges the decoded ones, one is better there too.)
constexpr std::size_t DOUBTFUL_BITS = 800;
constexpr int DOUBTFUL_MBS = 1;

class DamagedRegion {
 public:
  DamagedRegion() = default;
  // Every macroblock of the picture lost until a segment decodes it.
  explicit DamagedRegion(const codec::PictureGeometry& geometry);

  // A segment whose first macroblock is `first_address` begins.
  void BeginSegment(int first_address);
  // Macroblock `address` of the segment decoded from its data at `first_bit`.
  void Decoded(int address, std::size_t first_bit);
  // A check of the segment failed with the reader at `bit`: the doubtful window and the
  // macroblocks from the first implausible one in `picture` on are lost again.
  void CheckFailed(std::size_t bit, const codec::Image& picture);
  // The segment's count disagrees with the next header: it tells no place, all of it is lost.
  void CountDisagrees();
  // A macroblock of a partitioned packet that could not be placed: a zero vector is left for
  // the prediction of the packet's next ones, and it stays lost for the picture's
  // concealment. One that an earlier segment decoded stays as it was decoded, vector too:
  // the packet reaching it is the damaged one.
  void PacketLost(int column, int row, codec::VectorField& vectors) const;

  // The macroblocks of the current segment that stand.
  int SegmentStanding() const { return static_cast<int>(placed_.size()); }
  // Whether the last of them is the picture's last macroblock.
  bool SegmentReachesEnd() const { return !placed_.empty() && placed_.back().first == geometry_.macroblocks() - 1; }
  bool IsDecoded(int address) const { return states_[static_cast<std::size_t>(address)] != MB_LOST; }
  // Whether every macroblock from `address` to the picture's last is decoded.
  bool DecodedFrom(int address) const;

  // Per macroblock, MacroblockState: what the concealment reads and marks.
  std::vector<std::uint8_t>& states() { return states_; }

 private:
  void LoseLast();

  codec::PictureGeometry geometry_;
  std::vector<std::uint8_t> states_;
  int first_address_ = 0;
  std::vector<std::pair<int, std::size_t>> placed_;  // the segment's: address and first bit, in decoding order
};

}  // namespace qorv::decoder
