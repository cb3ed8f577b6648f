// What a picture header fixes for the headers after it: the source format and whether the
// picture is coded in slices. Read from the fields that follow the picture start code, for
// programs that only look at headers (the channel models) and not at the pictures.
#pragma once

#include <cstdint>
#include <optional>

namespace qorv::codec {

// Reads fixed-width fields of a bit string, most significant bit first, within [at, end).
class FieldReader {
 public:
  FieldReader(const std::uint8_t* data, std::uint64_t at, std::uint64_t end) : data_(data), at_(at), end_(end) {}
  // The next `count` bits, or nothing when they run past the end (the position stays then).
  std::optional<int> Read(int count) {
    if (at_ + static_cast<std::uint64_t>(count) > end_) return std::nullopt;
    int value = 0;
    for (int i = 0; i < count; ++i, ++at_) value = (value << 1) | ((data_[at_ / 8] >> (7 - at_ % 8)) & 1);
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::uint64_t at_;
  std::uint64_t end_;
};

// The state that persists over pictures that do not repeat it (UFEP 0).
struct PictureFormat {
  bool slice_mode = false;
  int source_format = 0;  // 1 SQCIF .. 5 16CIF; 0 unknown
};

// Reads TR, PTYPE and, in an extended header with UFEP 001, OPPTYPE up to the slice
// structured flag, from `in` placed just after the group number 0 of a picture start code.
// A header cut off before the fields that decide, or one that does not repeat them, leaves
// `format` as it was.
void ReadPictureFormat(FieldReader& in, PictureFormat& format);

}  // namespace qorv::codec
