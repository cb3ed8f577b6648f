// The source format and slice mode read off picture headers: what persists when a header
// does not repeat it (UFEP 0) or is cut off before the deciding fields.
#include "codec/picture_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using qorv::codec::FieldReader;
using qorv::codec::PictureFormat;

// The fields after GN 0: TR, the five fixed PTYPE bits, then the given tail ('0'/'1', spaces ignored).
std::string Header(const std::string& tail) { return "00000011 10000" + tail; }

PictureFormat Read(const std::string& text, PictureFormat format) {
  std::vector<std::uint8_t> bytes(text.size() / 8 + 1, 0);
  std::uint64_t bits = 0;
  for (char c : text) {
    if (c == ' ') continue;
    if (c == '1') bytes[bits / 8] |= static_cast<std::uint8_t>(0x80 >> (bits % 8));
    ++bits;
  }
  FieldReader in(bytes.data(), 0, bits);
  qorv::codec::ReadPictureFormat(in, format);
  return format;
}

TEST(PictureFormat, ReadOrKeptAsTheHeaderSays) {
  const PictureFormat sliced_cif{true, 3};
  struct Case {
    const char* what;
    std::string bits;
    PictureFormat before;
    PictureFormat after;
  };
  const Case cases[] = {
      {"baseline QCIF", Header("010"), sliced_cif, {false, 2}},
      {"baseline forbidden format", Header("000"), sliced_cif, {false, 0}},
      {"extended, UFEP 1, slices, SQCIF", Header("111 001 001 000000 1"), {}, {true, 1}},
      {"extended, UFEP 1, no slices, 16CIF", Header("111 001 101 111111 0"), sliced_cif, {false, 5}},
      {"extended, UFEP 1, custom format", Header("111 001 110 000000 1"), {}, {true, 0}},
      {"extended, UFEP 0 keeps the state", Header("111 000 011 000000 0"), sliced_cif, sliced_cif},
      {"cut off in the format", Header("01"), sliced_cif, sliced_cif},
      {"cut off before the slice flag", Header("111 001 001 000000"), sliced_cif, sliced_cif},
  };
  for (const Case& c : cases) {
    const PictureFormat read = Read(c.bits, c.before);
    EXPECT_EQ(read.slice_mode, c.after.slice_mode) << c.what;
    EXPECT_EQ(read.source_format, c.after.source_format) << c.what;
  }
}

}  // namespace
