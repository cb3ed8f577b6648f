// Each check finds damage that no other check finds: single bits inverted over a picture's
// data of a stream in each mode, and every check the mode allows is the first to fail for
// some of them. Any segment a check fails is concealed, and the picture still decodes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "decoder/picture/decoder_context.h"
#include "decoder/picture/stream_decoder.h"
#include "decoder/syntax/damage_checks.h"
#include "support/encoder_reconstructions.h"

using qorv::decoder::Check;

namespace {

struct ChecksCase {
  const char* name;
  std::vector<std::string> options;
  int picture;                     // the picture whose bits are inverted
  std::vector<Check> found;  // each must be the failing check for some bit
};

qorv::decoder::CheckCounts FoundWithBitInverted(std::vector<std::uint8_t> stream, std::size_t bit, int* pictures) {
  stream[bit / 8] ^= static_cast<std::uint8_t>(0x80 >> (bit % 8));
  qorv::decoder::DecoderContext context;
  *pictures = qorv::decoder::DecodeStream(context, stream, [](const qorv::decoder::DecodedPicture&) {});
  return context.damage.found;
}

class DamageChecks : public testing::TestWithParam<ChecksCase> {};

TEST_P(DamageChecks, EveryCheckIsTheFirstToFailForSomeBit) {
  std::vector<std::string> options = {"-a", "0", "-b", "9", "-S", "2", "-x", "1"};
  options.insert(options.end(), GetParam().options.begin(), GetParam().options.end());
  const qorv_test::EncodedPictures encoded =
      qorv_test::EncodeWithReconstructions(QORV_SOURCE_DIR "/samples/vtest.sqcif", options);
  const std::vector<std::size_t> starts = qorv::decoder::FindPictureStarts(encoded.stream);
  const int k = GetParam().picture;
  ASSERT_GT(starts.size(), static_cast<std::size_t>(k + 1));
  // The stream up to the next picture; its bits after the picture header inverted one by one.
  const std::vector<std::uint8_t> head(encoded.stream.begin(),
                                       encoded.stream.begin() + static_cast<std::ptrdiff_t>(starts[k + 1]));
  qorv::decoder::CheckCounts found;
  for (std::size_t bit = 8 * starts[k] + 64; bit < 8 * starts[k + 1]; ++bit) {
    int pictures = 0;
    found.Add(FoundWithBitInverted(head, bit, &pictures));
    ASSERT_GT(pictures, 0) << bit;
  }
  for (const Check check : GetParam().found)
    EXPECT_GT(found.found[static_cast<std::size_t>(check)], 0) << qorv::decoder::CHECK_NAMES[static_cast<int>(check)];
}

using C = Check;
INSTANTIATE_TEST_SUITE_P(
    Modes, DamageChecks,
    testing::Values(
        ChecksCase{"GobsIntra", {"-g", "1", "-I", "2"}, 0,
                   {C::CODE, C::COEFFICIENT_RUN, C::INTRADC, C::MACROBLOCK_COUNT, C::START_CODE}},
        ChecksCase{"GobsInter", {"-g", "1", "-q", "2"}, 2,
                   {C::CODE, C::COEFFICIENT_RUN, C::ESCAPE_LEVEL, C::VECTOR_OUTSIDE, C::MACROBLOCK_COUNT}},
        ChecksCase{"Partitioned", {"-9", "4", "-q", "4"}, 2, {C::CODE, C::PARTITION}},
        ChecksCase{"Reversible", {"-9", "5", "-q", "4"}, 2, {C::CODE, C::VECTOR_RANGE, C::PARTITION}}),
    [](const testing::TestParamInfo<ChecksCase>& info) { return std::string(info.param.name); });

}  // namespace
