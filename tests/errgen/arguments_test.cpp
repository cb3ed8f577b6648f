// Reading the five arguments: the numbers must be whole, in-range texts; the first character
// of the file arguments picks the stream.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "errgen/arguments.h"

namespace {

// The list holds only the real arguments, with no program name in front, so ParseArguments has to
// count from the first text. The pointers borrow the strings in args and are valid only during the
// call. For an empty list data() may be null, so the count has to be looked at before the array.
zekra::ParseResult Parse(const std::vector<std::string>& args) {
  std::vector<const char*> pointers;
  for (const std::string& arg : args) pointers.push_back(arg.c_str());
  return zekra::ParseArguments(static_cast<int>(pointers.size()), pointers.data());
}

TEST(ParseArguments, ReadsNumbersAndFileKinds) {
  zekra::ParseResult r = Parse({"-12", "64000", "1e-3", "in.263", "out.263"});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.arguments.iseed, -12);
  EXPECT_EQ(r.arguments.bitrate, 64000);
  // Exact equality holds only when the text becomes the same double the compiler makes of 1e-3; a
  // detour through float would fail here.
  EXPECT_EQ(r.arguments.ber, 1e-3);
  EXPECT_EQ(r.arguments.input_kind, zekra::InputKind::FILE_INPUT);
  EXPECT_EQ(r.arguments.input_name, "in.263");
  EXPECT_EQ(r.arguments.output_kind, zekra::OutputKind::FILE_OUTPUT);
  EXPECT_EQ(r.arguments.output_name, "out.263");

  // Only the first character counts for "-" and "+".
  r = Parse({"2147483647", "-2147483648", "inf", "-anything", "-x"});
  ASSERT_TRUE(r.ok);
  // 2147483647 and -2147483648 are the limits of a 32-bit int and both pass; the values one past
  // each limit are refused further down.
  EXPECT_EQ(r.arguments.iseed, 2147483647);
  EXPECT_TRUE(std::isinf(r.arguments.ber));
  EXPECT_EQ(r.arguments.input_kind, zekra::InputKind::STANDARD_INPUT);
  EXPECT_EQ(r.arguments.output_kind, zekra::OutputKind::STANDARD_OUTPUT);

  // The sign after the plus belongs to the number, so "+-3" is a pattern length of -3 and the
  // parser passes it on unchanged.
  r = Parse({"0", "0", "0.5", "+-3", "p"});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.arguments.input_kind, zekra::InputKind::ERROR_PATTERN);
  EXPECT_EQ(r.arguments.pattern_bytes, -3);

  r = Parse({"0", "0", "1e-400", "+2147483647", "p"});  // an underflowing rate is just tiny
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.arguments.pattern_bytes, 2147483647);
}

TEST(ParseArguments, AnyOtherCountAsksForTheUsage) {
  for (int count : {0, 4, 6}) {
    // Each text is a valid number, so the refusal can come only from the count.
    const zekra::ParseResult r = Parse(std::vector<std::string>(count, "1"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.usage) << count;
  }
}

struct Refused {
  std::vector<std::string> args;
  std::string message;
};

TEST(ParseArguments, RefusesTextsThatAreNotWholeNumbers) {
  // Each row has exactly one bad text, so the message must name that argument and quote its text
  // as given. +4294967296 is 2^32, which would wrap to a length of 0 if it were cut to 32 bits.
  const Refused cases[] = {
      {{"", "1", "0.1", "i", "o"}, "iseed is not a valid number: ''"},
      {{"10x", "1", "0.1", "i", "o"}, "iseed is not a valid number: '10x'"},
      {{"2147483648", "1", "0.1", "i", "o"}, "iseed is not a valid number: '2147483648'"},
      {{"-2147483649", "1", "0.1", "i", "o"}, "iseed is not a valid number: '-2147483649'"},
      {{"1.5", "1", "0.1", "i", "o"}, "iseed is not a valid number: '1.5'"},
      {{"1", "64k", "0.1", "i", "o"}, "Bitrate is not a valid number: '64k'"},
      {{"1", "99999999999999999999", "0.1", "i", "o"},
       "Bitrate is not a valid number: '99999999999999999999'"},
      {{"1", "1", "", "i", "o"}, "BER is not a valid number: ''"},
      {{"1", "1", "0.1%", "i", "o"}, "BER is not a valid number: '0.1%'"},
      {{"1", "1", "nan", "i", "o"}, "BER is not a valid number: 'nan'"},
      {{"1", "1", "1e999", "i", "o"}, "BER is not a valid number: '1e999'"},
      {{"1", "1", "0.1", "+", "o"}, "Inputfile pattern length is not a valid number: '+'"},
      {{"1", "1", "0.1", "+10x", "o"}, "Inputfile pattern length is not a valid number: '+10x'"},
      {{"1", "1", "0.1", "+4294967296", "o"},
       "Inputfile pattern length is not a valid number: '+4294967296'"},
  };
  for (const Refused& c : cases) {
    const zekra::ParseResult r = Parse(c.args);
    EXPECT_FALSE(r.ok);
    // A bad value must not ask for the usage; that flag is kept for a wrong count.
    EXPECT_FALSE(r.usage);
    EXPECT_EQ(r.error, c.message);
  }
}

}  // namespace
