// Finds the pictures and slice headers of a qorv stream in slice structured mode by its start
// codes, reading the picture header and every slice header field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qorv_test {

struct SeenSlice {
  std::int64_t start_bit = 0;  // first bit of its start code (of the picture's, for the first)
  int mba = 0;
  int swi = -1;      // -1 when the header has no SWI
  int squant = -1;   // -1 for the first slice
  bool hec = false;
};

struct SeenPicture {
  std::int64_t start_bit = 0;
  bool slice_mode = false;
  bool isd_mode = false;
  int sss = -1;  // slice submode bits: rectangular x 2 + arbitrary
  int pquant = 0;
  bool extension = false;  // PSUPP block present
  std::vector<SeenSlice> slices;
};

class StreamBits {
 public:
  explicit StreamBits(const std::string& bytes) : bytes_(bytes) {}
  std::int64_t size() const { return static_cast<std::int64_t>(bytes_.size()) * 8; }
  std::int64_t position() const { return position_; }
  void Seek(std::int64_t position) { position_ = position; }
  bool AtEnd() const { return position_ >= size(); }
  int Bit() {
    if (AtEnd()) {
      ++position_;
      return 0;
    }
    const auto byte = static_cast<unsigned char>(bytes_[static_cast<std::size_t>(position_ >> 3)]);
    const int bit = (byte >> (7 - (position_ & 7))) & 1;
    ++position_;
    return bit;
  }
  int Read(int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) value = (value << 1) | Bit();
    return value;
  }

 private:
  const std::string& bytes_;
  std::int64_t position_ = 0;
};

// Field widths of the format: MBA and SWI.
struct SliceFieldWidths {
  int mba;
  int swi;
};

// Reads every picture of the stream. `rectangular` says whether slice headers carry SWI.
// Problems with the syntax are appended to `problems`.
inline std::vector<SeenPicture> ReadSliceStream(const std::string& bytes, SliceFieldWidths widths,
                                                bool rectangular, std::vector<std::string>& problems) {
  std::vector<SeenPicture> pictures;
  StreamBits bits(bytes);
  int zeros = 0;
  while (!bits.AtEnd()) {
    if (bits.Bit() == 0) {
      ++zeros;
      continue;
    }
    const bool start_code = zeros >= 16;
    zeros = 0;
    if (!start_code) continue;
    const std::int64_t code_start = bits.position() - 17;
    const std::int64_t after_code = bits.position();
    if (bits.Read(5) == 0) {  // GN 0: picture start code
      SeenPicture picture;
      picture.start_bit = code_start;
      bits.Read(8);  // TR
      if (bits.Read(5) != 0b10000) problems.push_back("PTYPE bits 1-5");
      if (bits.Read(3) != 0b111) problems.push_back("no PLUSPTYPE");
      if (bits.Read(3) != 0b001) problems.push_back("UFEP");
      bits.Read(3);  // format
      const int modes = bits.Read(15);
      picture.slice_mode = (modes >> 8) & 1;
      picture.isd_mode = (modes >> 6) & 1;
      bits.Read(9);  // MPPTYPE
      bits.Read(1);  // CPM
      if (picture.slice_mode) picture.sss = bits.Read(2);
      picture.pquant = bits.Read(5);
      while (bits.Read(1) == 1) {
        picture.extension = true;
        bits.Read(8);
      }
      SeenSlice first;
      first.start_bit = code_start;
      if (bits.Read(1) != 1) problems.push_back("first slice SEPB1");
      first.mba = bits.Read(widths.mba);
      if (widths.mba >= 10 && bits.Read(1) != 1) problems.push_back("first slice SEPB2");
      if (rectangular) first.swi = bits.Read(widths.swi);
      if (bits.Read(1) != 1) problems.push_back("first slice SEPB3");
      picture.slices.push_back(first);
      pictures.push_back(picture);
    } else {
      bits.Seek(after_code);
      SeenSlice slice;
      slice.start_bit = code_start;
      if (bits.Read(1) != 1) problems.push_back("SEPB1 after a start code");
      slice.mba = bits.Read(widths.mba);
      if (widths.mba >= 10 && bits.Read(1) != 1) problems.push_back("SEPB2");
      slice.squant = bits.Read(5);
      if (rectangular) slice.swi = bits.Read(widths.swi);
      if (bits.Read(1) != 1) problems.push_back("SEPB3");
      if (bits.Read(2) != 0) problems.push_back("GFID");
      slice.hec = bits.Read(1) == 1;
      if (slice.hec) bits.Read(14);
      if (pictures.empty()) {
        problems.push_back("slice before the first picture");
      } else {
        pictures.back().slices.push_back(slice);
      }
    }
  }
  return pictures;
}

}  // namespace qorv_test
