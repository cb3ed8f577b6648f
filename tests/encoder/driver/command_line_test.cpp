/*
 * Checks how the encoder's arguments become settings, at two levels. ScanOptions is run on short
 * argument lists and the resulting RunStart is inspected, or the RunEnd it throws for a refused
 * argument; ParseCommandLine is run through a fixture to check the values derived after the scan,
 * such as rates, picture size and the trace name. Argv turns the string lists into the pointer
 * array both calls take. Console output is captured around these calls, and a capture has to be
 * ended before the next one starts.
 */
#include "encoder/driver/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "encoder/common/report_error.h"
#include "encoder/driver/option_scan.h"
#include "encoder/rate/rate_control.h"
#include "encoder/resilience/error_injection.h"

namespace qorv::encoder::driver {
namespace {

// The pointers refer to the strings in args, so the caller must keep that vector alive and
// unchanged while argv is in use; a temporary list would leave them dangling. The program name
// fills slot 0, and no null pointer ends the array, so the count has to be passed along.
std::vector<const char*> Argv(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"qorv"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return argv;
}

TEST(SliceFileExtension, ComparesTextFromLastDotCaseSensitively) {
  struct Case {
    const char* name;
    bool sds;
    bool ord;
  };
  // The text from the last dot on must match whole: "a.sds.txt" ends in ".txt", "dir.sds/file" in
  // ".sds/file", and "scheme.sdsx" is too long. A bare ".sds" counts, while a name without a dot
  // or an empty one does not.
  const Case cases[] = {
      {"scheme.sds", true, false}, {"order.ord", false, true},  {".sds", true, false},
      {"scheme.SDS", false, false}, {"a.sds.txt", false, false}, {"sds", false, false},
      {"dir.sds/file", false, false}, {"scheme.sdsx", false, false}, {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasSdsExtension(c.name), c.sds) << c.name;
    EXPECT_EQ(HasOrdExtension(c.name), c.ord) << c.name;
  }
}

struct ScanCase {
  const char* title;
  std::vector<std::string> args;
  std::function<void(const RunStart&)> check;
};

// googletest builds a new fixture for each case, so settings from one case can't leak into the
// next and untouched fields still hold their defaults.
class OptionScanTest : public ::testing::TestWithParam<ScanCase> {
 protected:
  RunStart e;
};

TEST_P(OptionScanTest, StoresSettings) {
  const ScanCase& c = GetParam();
  const std::vector<std::string> args = c.args;
  const std::vector<const char*> argv = Argv(args);
  ::testing::internal::CaptureStderr();
  // What the scan prints to stderr is captured and dropped; the case judges the stored settings
  // alone.
  ScanOptions(e, static_cast<int>(argv.size()), argv.data(), stdout, stderr);
  ::testing::internal::GetCapturedStderr();
  c.check(e);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionScanTest,
    ::testing::Values(
        ScanCase{"Defaults", {}, [](const RunStart& e) {
                   EXPECT_EQ(e.settings.frame_step, 3);
                   EXPECT_EQ(e.settings.source_step, 1);
                   EXPECT_EQ(e.settings.stream_file, "./stream.263");
                   EXPECT_FALSE(e.settings.slice_mode);
                 }},
        ScanCase{"SkipZeroCodesEveryPicture", {"-S", "0", "-O", "1"}, [](const RunStart& e) {
                   // Both options count skipped pictures, so the stored step is one more: -S 0
                   // gives 1 and -O 1 gives 2.
                   EXPECT_EQ(e.settings.frame_step, 1);
                   EXPECT_EQ(e.settings.source_step, 2);
                 }},
        ScanCase{"QuantClipping", {"-q", "40", "-I", "-3"}, [](const RunStart& e) {
                   // Out-of-range quantizers are clipped, not refused: 40 becomes 31 and -3
                   // becomes 0.
                   EXPECT_EQ(e.settings.inter_quant, 31);
                   EXPECT_EQ(e.settings.intra_quant, 0);
                 }},
        ScanCase{"LenientNumbers", {"-a", " 12abc", "-b", "-0", "-Z", "29.97", "-R", "7.5fps"}, [](const RunStart& e) {
                   // Leading blanks and trailing text are tolerated. -Z drops its fraction
                   // although the field is a float (29.97 gives 29), while -R keeps it (7.5).
                   EXPECT_EQ(e.settings.start_frame, 12);
                   EXPECT_EQ(e.settings.stop_frame, 0);
                   EXPECT_EQ(e.settings.reference_rate, 29.0f);
                   EXPECT_EQ(e.settings.target_rate, 7.5f);
                 }},
        ScanCase{"OnlyLetterAfterDashCounts", {"-iinput", "in.yuv", "word", "-xyz", "3"}, [](const RunStart& e) {
                   // The text glued to -i is ignored and the next argument is the file name;
                   // "word" has no dash and is passed over; -xyz acts as -x and takes the 3.
                   EXPECT_EQ(e.settings.input_file, "in.yuv");
                   EXPECT_EQ(e.settings.source_format, 3);
                 }},
        ScanCase{"FreeRunningBitLimit", {"-K", "fs", "800"}, [](const RunStart& e) {
                   EXPECT_TRUE(e.settings.slice_mode);
                   EXPECT_TRUE(e.settings.extended_ptype);
                   EXPECT_EQ(e.settings.slice_shape, FREE_RUNNING);
                   EXPECT_EQ(e.settings.slice_bit_limit, 800);
                 }},
        ScanCase{"BadSubmodeLettersFallBackToFs", {"-K", "xz", "500"}, [](const RunStart& e) {
                   // Each unknown letter falls back on its own, x to the free-running shape and z
                   // to sequential order, and the number after them is still read as the bit
                   // limit.
                   EXPECT_EQ(e.settings.slice_shape, FREE_RUNNING);
                   EXPECT_EQ(e.settings.slice_order, SEQUENTIAL);
                   EXPECT_EQ(e.settings.slice_bit_limit, 500);
                 }},
        ScanCase{"ShortSubmodeWord", {"-K", "r"}, [](const RunStart& e) {
                   EXPECT_EQ(e.settings.slice_shape, RECTANGULAR);
                   EXPECT_EQ(e.settings.slice_order, SEQUENTIAL);
                   EXPECT_EQ(e.settings.sds_file, "../common/Slice_data/sds0.sds");
                 }},
        ScanCase{"RectangularKeepsDefaultForOtherName", {"-K", "rs", "scheme.txt", "-q", "7"}, [](const RunStart& e) {
                   // A name without the .sds extension does not replace the default scheme file,
                   // and the scan still picks up the -q that follows.
                   EXPECT_EQ(e.settings.sds_file, "../common/Slice_data/sds0.sds");
                   EXPECT_EQ(e.settings.slice_bit_limit, 110);
                   EXPECT_EQ(e.settings.inter_quant, 7);
                 }},
        ScanCase{"ArbitraryTakesBothFiles", {"-K", "RAextra", "a.sds", "b.ord"}, [](const RunStart& e) {
                   // Capital letters work like small ones, and letters after the second are
                   // ignored.
                   EXPECT_EQ(e.settings.slice_order, ARBITRARY);
                   EXPECT_EQ(e.settings.sds_file, "a.sds");
                   EXPECT_EQ(e.settings.ord_file, "b.ord");
                 }},
        ScanCase{"ArbitraryOffersFirstNameToOrderTest", {"-K", "ra", "b.ord"}, [](const RunStart& e) {
                   // The first name fails the .sds test and is then tried as the order file, so an
                   // order file can be given without a scheme file.
                   EXPECT_EQ(e.settings.sds_file, "../common/Slice_data/sds0.sds");
                   EXPECT_EQ(e.settings.ord_file, "b.ord");
                 }},
        ScanCase{"ArbitraryAsLastArgumentUsesDefaults", {"-K", "ra"}, [](const RunStart& e) {
                   EXPECT_EQ(e.settings.sds_file, "../common/Slice_data/sds0.sds");
                   EXPECT_EQ(e.settings.ord_file, "../common/Slice_data/ord0.ord");
                 }},
        ScanCase{"PartitioningSetsSyncBeforeLaterG", {"-9", "5", "-g", "3"}, [](const RunStart& e) {
                   // -9 sets the sync interval to 1, so the order of options matters: a later -g 3
                   // replaces it, while in the next case an earlier -g 3 is overwritten.
                   EXPECT_TRUE(e.settings.dp_mode);
                   EXPECT_TRUE(e.settings.rvlc_mode);
                   EXPECT_EQ(e.settings.sync_interval, 3);
                 }},
        ScanCase{"PartitioningOverridesEarlierG", {"-g", "3", "-9", "4"}, [](const RunStart& e) {
                   EXPECT_FALSE(e.settings.rvlc_mode);
                   EXPECT_EQ(e.settings.dp_submode, 4);
                   EXPECT_EQ(e.settings.sync_interval, 1);
                 }},
        ScanCase{"ErrorInjection", {"-1", "1010011", "2", "7", "1234", "2.5"}, [](const RunStart& e) {
                   // The mask is read by position: in 1010011 the first, third and sixth digits
                   // switch on the picture header, COD/MCBP and DCT errors. The 2 after it counts
                   // as true for single_error, and the probability 2.5 is cut to 2.
                   EXPECT_TRUE(e.settings.custom_error_mode);
                   EXPECT_TRUE(e.error_injection.err_pict_head);
                   EXPECT_FALSE(e.error_injection.err_gob_head);
                   EXPECT_TRUE(e.error_injection.err_cod_mcbp);
                   EXPECT_FALSE(e.error_injection.err_cbpy);
                   EXPECT_FALSE(e.error_injection.err_mvect);
                   EXPECT_TRUE(e.error_injection.err_dct);
                   EXPECT_TRUE(e.error_injection.single_error);
                   EXPECT_EQ(e.error_injection.first_damaged_gob, 7);
                   EXPECT_EQ(e.error_injection.error_seed, 1234);
                   EXPECT_EQ(e.error_injection.error_probability, 2);
                 }},
        ScanCase{"ShortErrorMask", {"-1", "01", "0", "0", "5", "0.5"}, [](const RunStart& e) {
                   // Positions beyond the end of a short mask stay off, and a probability of 0.5
                   // is cut to 0.
                   EXPECT_FALSE(e.error_injection.err_pict_head);
                   EXPECT_TRUE(e.error_injection.err_gob_head);
                   EXPECT_FALSE(e.error_injection.err_dct);
                   EXPECT_FALSE(e.error_injection.single_error);
                   EXPECT_EQ(e.error_injection.error_probability, 0);
                 }}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.title); });

TEST(OptionScan, ErrorSeedReseedsGeneratorAtOnce) {
  RunStart e;
  SeedErrorRandom(e.error_injection, 99);
  const int expected_first = ErrorRandom(e.error_injection);
  // Moving the generator to another seed first ensures that a match below comes from the scan's
  // own seeding with 99.
  SeedErrorRandom(e.error_injection, 1);
  const std::vector<std::string> args{"-1", "000000", "0", "0", "99", "0"};
  const std::vector<const char*> argv = Argv(args);
  ScanOptions(e, static_cast<int>(argv.size()), argv.data(), stdout, stderr);
  EXPECT_EQ(ErrorRandom(e.error_injection), expected_first);
}

// A number argument that is missing or does not start as a number ends the scan with the
// option named; numbers with a sign, blanks, a fraction or trailing text read as before, and
// a file or letter argument that looks like an option is still taken.
TEST(OptionScan, RefusesOptionWithoutItsNumber) {
  struct Case {
    std::vector<std::string> args;
    const char* refusal;  // empty: accepted
  };
  // -9 refuses ".5" because a whole number needs a digit first, whereas -R accepts it as a
  // fraction. After "-K fs" a number is required, so -r is refused there; after "-K rs" the file
  // name is optional and -r is scanned as the next option. The last argument of -1 but one is its
  // seed, which is why -s is named in that refusal.
  const Case cases[] = {
      {{"-K", "fs", "-r", "48000"}, "Illegal value for option -K: -r (a number is needed)\n"},
      {{"-g", "-C"}, "Illegal value for option -g: -C (a number is needed)\n"},
      {{"-q", "x"}, "Illegal value for option -q: x (a number is needed)\n"},
      {{"-r", ""}, "Illegal value for option -r:  (a number is needed)\n"},
      {{"-R", "fast"}, "Illegal value for option -R: fast (a number is needed)\n"},
      {{"-S", "+"}, "Illegal value for option -S: + (a number is needed)\n"},
      {{"-9", ".5"}, "Illegal value for option -9: .5 (a number is needed)\n"},
      {{"-1", "111111", "0", "0", "-s", "5"}, "Illegal value for option -1: -s (a number is needed)\n"},
      {{"-q"}, "Missing argument for option -q\n"},
      {{"-K", "fs", "500", "-r", "48000"}, ""},
      {{"-K", "rs", "-r", "48000"}, ""},
      {{"-q", "-3", "-I", "+40", "-a", " 7"}, ""},
      {{"-R", ".5", "-Z", "29.97", "-b", "12abc"}, ""},
      {{"-R", "nan"}, ""},  // refused later as a frame rate, with its own message
      {{"-i", "-x", "-B", "-q"}, ""},
      {{"-1", "1", "0", "0", "5", "2.5"}, ""},
  };
  for (const Case& c : cases) {
    RunStart e;
    const std::vector<const char*> argv = Argv(c.args);
    // Stays empty when the scan returns normally, which is how an accepted list is recognised; a
    // refusal must also carry exit status 255.
    std::string refusal;
    int status = 0;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    try {
      ScanOptions(e, static_cast<int>(argv.size()), argv.data(), stdout, stderr);
    } catch (const RunEnd& end) {
      refusal = end.message;
      status = end.status;
    }
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    std::string line;
    for (const std::string& arg : c.args) line += " " + arg;
    EXPECT_EQ(refusal, c.refusal) << line;
    EXPECT_EQ(status, refusal.empty() ? 0 : 255) << line;
  }
}

class ParseCommandLineTest : public ::testing::Test {
 protected:
  void Parse(const std::vector<std::string>& args) {
    const std::vector<const char*> argv = Argv(args);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    try {
      ParseCommandLine(e, static_cast<int>(argv.size()), argv.data());
    } catch (...) {
      // The captures must end before the exception leaves: googletest allows one capture per
      // stream at a time, so the next Parse would abort otherwise. Rethrowing lets EXPECT_THROW
      // see the RunEnd.
      EndCapture();
      throw;
    }
    EndCapture();
  }
  static void EndCapture() {
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
  }
  // Shared by all Parse calls within one test, so a second call starts from the settings the first
  // one left.
  RunStart e;
};

TEST_F(ParseCommandLineTest, DerivesSizesRatesAndTraceName) {
  Parse({"-i", "in.yuv", "-x", "1", "-O", "2", "-B", "out.263"});
  EXPECT_EQ(e.settings.pels, 128);
  EXPECT_EQ(e.settings.mb_rows, 6);
  // -O 2 gives a source step of 3, so the source rate is 30 / 3 = 10. The default frame step of 3
  // applies on top of that, hence 30 / 9 coded pictures per second.
  EXPECT_EQ(e.settings.source_rate, 10);
  EXPECT_FLOAT_EQ(e.settings.source_period, 0.1f);
  EXPECT_FLOAT_EQ(e.settings.encoding_rate, 30.0f / 9.0f);
  EXPECT_FALSE(e.settings.extended_ptype);
  EXPECT_EQ(e.settings.trace_file, "out.263.psnr");
}

TEST_F(ParseCommandLineTest, IsdWithGobSyncNeedsNoKey) {
  Parse({"-i", "in.yuv", "-Y", "-g", "2"});
  EXPECT_TRUE(e.settings.extended_ptype);
  EXPECT_EQ(e.settings.sync_interval, 2);
}

TEST_F(ParseCommandLineTest, SourceRateTruncates) {
  Parse({"-i", "in.yuv", "-O", "3"});
  // A source step of 4 gives 30 / 4 = 7.5, stored as 7; the period is derived from the truncated
  // rate, so it is 1/7 and not 1/7.5.
  EXPECT_EQ(e.settings.source_rate, 7);
  EXPECT_FLOAT_EQ(e.settings.source_period, 1.0f / 7.0f);
}

TEST_F(ParseCommandLineTest, OneBitPerInputPeriodIsTheSmallestBitRate) {
  Parse({"-i", "in.yuv", "-r", "30"});
  // At the default 30 input pictures per second, 30 bit/s leaves exactly one bit per period. 29
  // would leave none, and it is refused just like a negative rate.
  EXPECT_EQ(BitsPerSourcePeriod(e.settings), 1);
  EXPECT_THROW(Parse({"-i", "in.yuv", "-r", "29"}), RunEnd);
  EXPECT_THROW(Parse({"-i", "in.yuv", "-r", "-900"}), RunEnd);
}

}  // namespace
}  // namespace qorv::encoder::driver
