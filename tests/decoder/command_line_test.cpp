// The decoder's numeric option: -f<n> takes one to three plain digits within 0..99; anything
// else is refused with the option named, as the launcher's command lines rely on.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "decoder/driver/decoder_options.h"

namespace {

struct FrameRateCase {
  const char* option;
  std::optional<int> rate;  // none: refused
};

TEST(DecoderCommandLine, FrameRateDigitsAndRange) {
  const std::vector<FrameRateCase> cases = {
      {"-f0", 0},         {"-f99", 99},        {"-f05", 5},         {"-f099", 99},
      {"-f25", 25},       {"-f100", {}},       {"-f0099", {}},      {"-f-1", {}},
      {"-f+5", {}},       {"-f 5", {}},        {"-f5x", {}},        {"-fx", {}},
  };
  for (const FrameRateCase& c : cases) {
    const char* argv[] = {"qorvdec", "-I", "s.263", c.option};
    qorvdec::DecoderOptions options;
    std::string error;
    const bool ok = qorvdec::ParseDecoderOptions(4, argv, &options, &error);
    if (!c.rate) {
      EXPECT_FALSE(ok) << c.option;
      EXPECT_EQ(error, std::string("bad frame rate in ") + c.option + " (0..99)");
    } else {
      ASSERT_TRUE(ok) << c.option << ": " << error;
      EXPECT_EQ(options.frame_rate, *c.rate) << c.option;
    }
  }
  // A bare -f is no frame rate option at all.
  const char* bare[] = {"qorvdec", "-I", "s.263", "-f"};
  qorvdec::DecoderOptions options;
  std::string error;
  EXPECT_FALSE(qorvdec::ParseDecoderOptions(4, bare, &options, &error));
  EXPECT_EQ(error, "unknown option -f");
}

}  // namespace
