#include "codec/picture_format.h"

#include "codec/picture_geometry.h"

namespace qorv::codec {
namespace {

constexpr int TR_BITS = 8;
constexpr int PICTURE_TYPE_FIXED_BITS = 5;    // marker, zero, split screen, camera, freeze
constexpr int FORMAT_BITS = 3;
constexpr int EXTENDED_FORMAT = 7;            // PTYPE source format "extended PTYPE"
constexpr int UFEP_BITS = 3;
constexpr int UFEP_PRESENT = 1;               // UFEP 001: OPPTYPE follows
constexpr int OPPTYPE_BEFORE_SLICE_FLAG = 6;  // custom PCF, UMV, SAC, AP, AIC, DF

int KnownOrZero(int format) { return ValidSourceFormat(format) ? format : 0; }

}  // namespace

void ReadPictureFormat(FieldReader& in, PictureFormat& format) {
  if (!in.Read(TR_BITS) || !in.Read(PICTURE_TYPE_FIXED_BITS)) return;
  const std::optional<int> source_format = in.Read(FORMAT_BITS);
  if (!source_format) return;
  if (*source_format != EXTENDED_FORMAT) {
    format = PictureFormat{false, KnownOrZero(*source_format)};
    return;
  }
  const std::optional<int> ufep = in.Read(UFEP_BITS);
  if (!ufep || *ufep != UFEP_PRESENT) return;  // the last announced state stays
  const std::optional<int> extended_format = in.Read(FORMAT_BITS);
  if (!extended_format || !in.Read(OPPTYPE_BEFORE_SLICE_FLAG)) return;
  const std::optional<int> slice_flag = in.Read(1);
  if (!slice_flag) return;
  format = PictureFormat{*slice_flag != 0, KnownOrZero(*extended_format)};
}

}  // namespace qorv::codec
