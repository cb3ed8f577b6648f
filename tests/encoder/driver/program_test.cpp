// The real qorv binary: exact console texts and exit statuses of the frame, the trace
// file and the figures of the final report. Bit counts and SNRs come from the picture
// coders and are not asserted here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

using qorv_test::ProgramResult;
using qorv_test::ReadWholeFile;
using qorv_test::RunProgram;
using qorv_test::ScratchDir;
using qorv_test::Stdin;

// The macro has to expand to a string literal, since it is joined to the path by literal
// concatenation.
const std::string kQorv = QORV_BIN_DIR "/qorv";
const std::string kSample = QORV_SOURCE_DIR "/samples/vtest.qcif";
// 25344 luminance bytes plus two chrominance planes of 6336 make 38016 bytes per picture.
constexpr std::size_t kQcifPictureBytes = 176 * 144 * 3 / 2;

const std::string kBanner = "\n H.263 coder, reference version\n qorv error-resilience experiment kit\n";

const std::string kUsageHead =
    "Usage:\tqorv [options] -i <filename> [more options]\n"
    "Options:\n"
    "\t-i <filename> original sequence [required parameter]\n"
    "\t-B <filename> filename for bitstream [./stream.263]\n"
    "\t-a <n> image to start at [0]\n"
    "\t-b <n> image to stop at [0]\n"
    "\t-x <n> coding format [2]\n";
// The usage text is cut into pieces because the simple and the advanced help share these lines but
// place different ones between them.
const std::string kUsageQuant =
    "\t-q <n> (1..31) quantization parameter QP [10]\n"
    "\t-I <n> (1..31) QP for first frame [10]\n"
    "\t-r <n> target bitrate in bits/s, default is variable bitrate\n";
const std::string kUsageSkip = "\t-S <n> frames to skip between each encoded frame [2]\n";
const std::string kUsageModes =
    "\t-Y use Independent Segment Decoding mode (annex R) [OFF]\n"
    "\t-C use Header Extension Code mode [OFF]\n"
    "\t-K use Slise mode (annex K) [OFF]\n";
const std::string kUsageTail =
    "\t-h Prints simple help\n"
    "\t-H Prints advanced help\n"
    "\n\tDefault filenames and other options in square brackets \n\tare chosen in config.h\n";

// Expected for -h and also ahead of the message when an option is illegal or lacks its argument.
// The constants are built from one another, so they must stay in this order within the file.
const std::string kUsage = kUsageHead + kUsageQuant + kUsageSkip + kUsageModes + kUsageTail +
                           "DATA PARTITIONING MODES :\n"
                           "\t-9 <n> use DP-mode (n - DP submode) [0,3-6]\n";

// Inserts the advanced lines between the shared pieces. It ends with the shared tail and has no
// data partitioning section, unlike the simple text.
const std::string kAdvancedUsage =
    kUsageHead +
    "\t\tn=1: SQCIF\tn=2: QCIF\tn=3: CIF\tn=4:4CIF\tn=5: 16CIF\n"
    "\t\t128x96\t\t176x144\t\t352x288\t\t704x576\t\t1408x1152\n"
    "\t-s <n> (0..15) integer pel search window [15]\n" +
    kUsageQuant + "\t-R <f> target frame rate [10.00]\n" + kUsageSkip +
    "\t-Z <n> reference frame rate (25 or 30 fps) [30.0]\n"
    "\t-O <n> frames skipped in original compared to reference frame rate [0]\n"
    "\t-e <n> original sequence has n bytes header [0]\n"
    "\t-g <n> insert sync after each n GOB (slice) [0]\n"
    "\t zero above means no extra syncs inserted\n" +
    kUsageModes +
    "\t   There are two sub mode:\n"
    "\t\t  slice_shape can be either FREE_RUNNING or RECTANGULAR\n"
    "\t\t  slice_order can be either SEQUENTIAL or ARBITRARY\n"
    "\t   Now, two sub mode combinations are implemented\n"
    "\t   and two kinds of command line are possible:\n"
    "\t   -K rs ..\\common\\Slice_data\\sds0.sds\n"
    "\t\t   (slice_shape == RECTANGULAR  && slice_order == SEQUENTIAL)\n"
    "\t\t   3rd parameter is a file name for slice division scheme\n"
    "\t   -K fs 1000\n"
    "\t\t   (slice_shape == FREE_RUNNING && slice_order == SEQUENTIAL)\n"
    "\t\t   3rd parameter is a bit limit value for one slice packet\n" +
    kUsageTail;

const std::string kQcif = "Encoding format: QCif(176x144)\n";
const std::string kRates = "Encoding frame rate: 10.00\nReference frame rate : 30.00\nOrig. seq. frame rate: 30.00\n\n";
// Output of a run with default rates up to the first picture read. What follows depends on the
// picture coder, so cases that code pictures compare this much as a prefix.
const std::string kStart = kBanner + kQcif + kRates + "Coding...\nReading image no: 0\n";
// Expected when -Y is given without slices or GOB sync. The prompt asks for a key, and the case
// below closes standard input to check that the run still goes on to code.
const std::string kIsdWarning =
    "Warning:\n"
    "ISD mode needs Slice Structured or GOB sync insertion modes.\n"
    "None of them are in use now. To automatically switch on\n"
    "GOB sync insertion mode press any key. In other case stop \n"
    "the program and launch it with changed parameters\n";

// Splits at newlines and drops them. A final newline adds no empty line, while an unterminated
// last line is kept: "a\nb\n" and "a\nb" both give two lines, and an empty text gives none. The
// line counts in the trace tests rely on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
    lines.push_back(text.substr(begin, end - begin));
  if (begin < text.size()) lines.push_back(text.substr(begin));
  return lines;
}

// The search resumes one character after each hit, so overlapping occurrences count separately:
// "aa" is found twice in "aaa". The texts counted in these tests cannot overlap themselves.
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Writes the first `pictures` pictures of the sample, after `header_bytes` bytes.
void WriteSequence(const std::filesystem::path& path, int pictures, int header_bytes = 0) {
  std::ifstream sample(kSample, std::ios::binary);
  // The size is fixed before reading, so the file has exactly this many picture bytes; bytes the
  // sample did not supply would stay zero.
  std::string data(kQcifPictureBytes * pictures, '\0');
  sample.read(data.data(), static_cast<std::streamsize>(data.size()));
  std::ofstream file(path, std::ios::binary);
  file << std::string(header_bytes, '\x55') << data;
}

// One run of the program with its expected console output and exit status. The title becomes part
// of the test name, so it must be unique and made of letters, digits or underscores.
struct ConsoleCase {
  const char* title;
  std::vector<std::string> args;
  std::string out;
  bool out_is_prefix;  // runs that code pictures: only the start-up part is fixed here
  std::string err;
  int status;
  // Rows that leave this out get the null input; a row that needs another kind names it as the
  // last member.
  Stdin input = Stdin::kNull;
};

class ConsoleTest : public ::testing::TestWithParam<ConsoleCase> {};

// The program runs in "run", a sibling of "common", so a scheme path that goes up one level from
// the working directory finds the file written here. Each case has its own scratch directory, and
// streams written by one case cannot affect another.
TEST_P(ConsoleTest, PrintsExactTextsAndExitStatus) {
  const ConsoleCase& c = GetParam();
  ScratchDir dir;
  // Rectangular slices without a scheme name read the default scheme, relative to the run.
  std::filesystem::create_directories(dir / "common/Slice_data");
  // The temporary stream closes at the end of this statement, so the scheme is complete on disk
  // before the program starts.
  std::ofstream(dir / "common/Slice_data/sds0.sds") << "1\n0 0 11 9\n";
  std::filesystem::create_directory(dir / "run");
  const ProgramResult result = RunProgram(kQorv, c.args, dir / "run", c.input);
  // If the output is shorter than the expected prefix, substr returns what there is and the
  // comparison fails instead of reading out of range.
  if (c.out_is_prefix)
    EXPECT_EQ(result.out.substr(0, c.out.size()), c.out);
  else
    EXPECT_EQ(result.out, c.out);
  // Standard error is compared in full even for prefix cases, so an additional warning from a
  // coding run fails the test.
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.status, c.status);
}

// Both warnings go to standard error. With -q 40 just the clipping line appears; with -q -3 the
// value is clipped to zero, and the second warning follows the first.
const std::string kClip = "QP out of range - clipping it\n";
const std::string kZeroQp = "Warning:QP is zero. Bitstream will not be correctly decodable\n";

// Numbers in the rows can be worked out. With -Z 29.97 the rate becomes 29, and two skipped
// pictures give 29 / 3 = 9.67. With -O 30 the source rate is 30 / 31 = 0.97, and a third of it is
// 0.32. A rate of 29 bits/s over 30 periods is below one bit each. Submodes are sent modulo 8: 8
// gives 0, 13 and -3 give 5, and 99 gives 3, which is accepted. Refused values end with status
// 255; warnings leave it at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleTest,
    ::testing::Values(
        ConsoleCase{"NoArguments", {}, kBanner + kQcif + kUsage + "Required input parameter '-i <filename>' missing\n",
                    false, "", 255},
        ConsoleCase{"SimpleHelp", {"-h"}, kBanner + kUsage, false, "", 0},
        ConsoleCase{"AdvancedHelp", {"-H", "-i", kSample}, kBanner + kAdvancedUsage, false, "", 0},
        ConsoleCase{"IllegalOption", {"-i", kSample, "-w"}, kBanner + kUsage + "Illegal option: w\n", false, "", 255},
        ConsoleCase{"QuantTooLarge", {"-i", kSample, "-q", "40"}, kStart, true, kClip, 0},
        ConsoleCase{"QuantNegative", {"-i", kSample, "-q", "-3"}, kStart, true, kClip + kZeroQp, 0},
        ConsoleCase{"ReferenceRateNotInteger",
                    {"-i", kSample, "-Z", "29.97"},
                    kBanner + kQcif +
                        "Encoding frame rate: 9.67\nReference frame rate : 29.00\nOrig. seq. frame rate: 29.00\n\n"
                        "Coding...\n",
                    true, "Warning: Reference frame rate should be 25 or 30 fps\n", 0},
        ConsoleCase{"FormatSix", {"-i", kSample, "-x", "6", "-q", "5"}, kBanner + "Illegal coding format\n", false, "",
                    255},
        ConsoleCase{"SubmodeLettersWarnedTwice", {"-i", kSample, "-K", "xz", "500"}, kStart, true,
                    "Illegal submodes: x\nIllegal submodes: z\n", 0},
        ConsoleCase{"RectangularSkipsNameWithoutSds", {"-i", kSample, "-K", "rs", "scheme.txt"}, kStart, true, "", 0},
        ConsoleCase{"RectangularLastUsesDefaultScheme", {"-i", kSample, "-K", "rs"}, kStart, true, "", 0},
        ConsoleCase{"FreeRunningArbitrary", {"-i", kSample, "-K", "fa"},
                    kBanner + "FREE_RUNNING + ARBITRARY is not implemented\n", false, "", 255},
        ConsoleCase{"FreeRunningWithoutLimit", {"-i", kSample, "-K", "fs"},
                    kBanner + kUsage + "Missing argument for option -K\n", false, "", 255},
        ConsoleCase{"IsdAloneWithClosedInput", {"-i", kSample, "-Y"},
                    kBanner + kQcif + kRates + kIsdWarning + "Coding...\nReading image no: 0\n", true, "", 0,
                    Stdin::kClosed},
        ConsoleCase{"IsdWithGobSync", {"-i", kSample, "-Y", "-g", "2"}, kStart, true, "", 0},
        ConsoleCase{"IsdWithFreeRunningSlices", {"-i", kSample, "-Y", "-K", "fs", "500"},
                    kBanner + kQcif + kRates +
                        "ISD mode cannot be used with free-running slices: independent segments need rectangular "
                        "slices or GOB groups\n",
                    false, "", 255},
        ConsoleCase{"PartitioningThenSync", {"-i", kSample, "-9", "5", "-g", "3"}, kStart, true, "", 0},
        ConsoleCase{"SyncThenPartitioning", {"-i", kSample, "-g", "3", "-9", "5"}, kStart, true, "", 0},
        ConsoleCase{"MissingInputFile", {"-i", "absent.yuv"},
                    kBanner + kQcif + kRates + "Coding...\nUnable to open image_file: absent.yuv\n", false, "", 255},
        ConsoleCase{"MissingArgument", {"-i", kSample, "-b"}, kBanner + kUsage + "Missing argument for option -b\n",
                    false, "", 255},
        ConsoleCase{"ErrorInjectionShortOfArguments", {"-i", kSample, "-1", "100000", "0", "0", "5"},
                    kBanner + kUsage + "Missing argument for option -1\n", false, "", 255},
        ConsoleCase{"NegativeFrameSkip", {"-i", kSample, "-S", "-1"},
                    kBanner + kQcif + "Illegal value for option -S: -1 (frames to skip must be 0 or more)\n", false,
                    "", 255},
        ConsoleCase{"NegativeSourceSkip", {"-i", kSample, "-O", "-2"},
                    kBanner + kQcif + "Illegal value for option -O: -2 (frames to skip must be 0 or more)\n", false,
                    "", 255},
        ConsoleCase{"BitRateBelowOneBitPerPeriod", {"-i", kSample, "-r", "29"},
                    kBanner + kQcif + "Illegal bit rate for option -r: 29 (less than one bit per input picture period)\n",
                    false, "", 255},
        // Rates that divide: refused whether or not rate control would use them.
        ConsoleCase{"TargetRateZero", {"-i", kSample, "-R", "0"},
                    kBanner + kQcif + "Illegal value for option -R: 0 (a frame rate must be a finite number above 0)\n",
                    false, "", 255},
        ConsoleCase{"TargetRateNotANumber", {"-i", kSample, "-r", "64000", "-R", "nan"},
                    kBanner + kQcif + "Illegal value for option -R: nan (a frame rate must be a finite number above 0)\n",
                    false, "", 255},
        ConsoleCase{"TargetRateInfinite", {"-i", kSample, "-R", "inf"},
                    kBanner + kQcif + "Illegal value for option -R: inf (a frame rate must be a finite number above 0)\n",
                    false, "", 255},
        ConsoleCase{"TargetRateNegative", {"-i", kSample, "-R", "-10"},
                    kBanner + kQcif + "Illegal value for option -R: -10 (a frame rate must be a finite number above 0)\n",
                    false, "", 255},
        ConsoleCase{"TargetRateTinyForBitRate", {"-i", kSample, "-r", "64000", "-R", "1e-30"},
                    kBanner + kQcif +
                        "Illegal value for option -R: 1e-30 (with -r 64000 that is 6.4e+34 bits per picture, more than "
                        "the bit counters hold)\n",
                    false, "", 255},
        ConsoleCase{"ReferenceRateZero", {"-i", kSample, "-Z", "0"},
                    kBanner + kQcif + "Illegal value for option -Z: 0 (a frame rate must be a finite number above 0)\n",
                    false, "", 255},
        ConsoleCase{"ReferenceRateNegative", {"-i", kSample, "-Z", "-25"},
                    kBanner + kQcif + "Illegal value for option -Z: -25 (a frame rate must be a finite number above 0)\n",
                    false, "", 255},
        // 30 / 31 truncates to an input rate of 0, which leaves rate control no period.
        ConsoleCase{"InputRateBelowOneWithBitRate", {"-i", kSample, "-r", "64000", "-O", "30"},
                    kBanner + kQcif + "Illegal value for option -O: 30 (the input rate 30 / 31 is below one picture per second)\n",
                    false, "", 255},
        ConsoleCase{"InputRateBelowOneWithoutBitRate", {"-i", kSample, "-O", "30"},
                    kBanner + kQcif + "Encoding frame rate: 0.32\nReference frame rate : 30.00\nOrig. seq. frame rate: 0.97\n",
                    true, "", 0},
        ConsoleCase{"SubmodeWouldAnnounceNoPartitions", {"-i", kSample, "-9", "8"},
                    kBanner + kQcif + "Illegal value for option -9: 8 (sent in 3 bits it would announce submode 0)\n",
                    false, "", 255},
        ConsoleCase{"SubmodeWouldAnnounceReversibleCodes", {"-i", kSample, "-9", "13"},
                    kBanner + kQcif + "Illegal value for option -9: 13 (sent in 3 bits it would announce submode 5)\n",
                    false, "", 255},
        ConsoleCase{"NegativeSubmodeWouldAnnounceReversibleCodes", {"-i", kSample, "-9", "-3"},
                    kBanner + kQcif + "Illegal value for option -9: -3 (sent in 3 bits it would announce submode 5)\n",
                    false, "", 255},
        ConsoleCase{"SubmodeSentModuloEight", {"-i", kSample, "-9", "99"}, kStart, true, "", 0},
        // The step after the first picture passes the int range: the run ends after it.
        ConsoleCase{"FrameStepBeyondIntRange", {"-i", kSample, "-a", "1", "-b", "3", "-S", "2147483647"},
                    kBanner + kQcif + "Encoding frame rate: 0.00\n", true, "", 0},
        ConsoleCase{"StreamFileCannotOpen", {"-i", kSample, "-B", "no/such/dir/s.263"},
                    kBanner + kQcif + kRates + "Unable to open streamfile: no/such/dir/s.263\n", false, "", 255}),
    [](const ::testing::TestParamInfo<ConsoleCase>& info) { return std::string(info.param.title); });

// Runs the program in a fresh scratch directory per test, so relative names such as the default
// stream.263 land there and can be read back afterwards.
class SequenceRunTest : public ::testing::Test {
 protected:
  // The scratch directory is the working directory of the run, not an argument, so -B takes a
  // plain file name.
  ProgramResult Run(const std::vector<std::string>& args) { return RunProgram(kQorv, args, dir_.path()); }
  // The trace is written next to the stream, under the stream's name with ".psnr" added.
  std::vector<std::string> Trace(const std::string& name) { return Lines(ReadWholeFile(dir_ / name)); }
  ScratchDir dir_;
};

// Starting at 0 with two pictures skipped between coded ones, the step is 3, so the run codes 0,
// 3, 6 and 9, with the stop picture included.
TEST_F(SequenceRunTest, FixedStepCodesEveryThirdPictureAndReportsRates) {
  const ProgramResult result = Run({"-i", kSample, "-a", "0", "-b", "9", "-S", "2", "-B", "out.263"});
  // Later checks index into the trace and the report, so a failed run must stop the test here.
  ASSERT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.err, "");
  const std::vector<std::string> trace = Trace("out.263.psnr");
  // One line with the sequence name, then one for each of the four coded pictures.
  ASSERT_EQ(trace.size(), 5u);
  EXPECT_EQ(trace[0], kSample);
  const char* const numbers[] = {"0", "3", "6", "9"};
  // The last column is a stream position that depends on the coder, so the text is cut at the last
  // tab and the number, width and height are compared.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(trace[i + 1].substr(0, trace[i + 1].rfind('\t')), std::string(numbers[i]) + "\t176\t144");
  // The first picture starts the stream, so its position is known to be 0.
  EXPECT_EQ(trace[1], "0\t176\t144\t0");

  // Each search starts where the previous one matched, which checks the order as well as the
  // presence. After a miss the position is npos, so the remaining searches fail too.
  std::size_t at = 0;
  for (const char* number : numbers) {
    at = result.out.find(std::string("Reading image no: ") + number + "\n", at);
    EXPECT_NE(at, std::string::npos) << number;
  }
  // The first picture is INTRA and the other three are P pictures; the totals below therefore
  // speak of 3 images, not 4.
  EXPECT_EQ(Count(result.out, "Finished INTRA\n"), 1);
  EXPECT_EQ(Count(result.out, "Results for P-frame:\n"), 3);
  const std::size_t total = result.out.find("\n==== TOTAL ====\nfor 3 images of " + kSample + "\n--------------\n"
                                            "SNR for 3 P-frames:\n");
  // substr would throw on npos, so the test has to stop if the heading is not found.
  ASSERT_NE(total, std::string::npos);
  const std::string end = result.out.substr(total);
  EXPECT_NE(end.find("****************\nFinal results:\n"), std::string::npos);
  // The mean rate follows from the step: 30 / 3 = 10.00 Hz. The frame line gives 4 coded pictures
  // and, in parentheses, the 3 P pictures. Bit counts, quantizer and time vary, so just their
  // format is matched.
  EXPECT_TRUE(std::regex_search(end, std::regex("\nTotal: -?[0-9]+\n\nMean quantizer: [0-9.]+\n"
                                                "Encoded frames:   4 \\(  3\\)\n"
                                                "Mean frame rate: 10.00 Hz\n"
                                                "Obtained bit rate: [0-9.]+ \\([0-9.]+\\) kbit/sec\n"
                                                "============================================\n"
                                                "Time:\t[0-9]+\\.[0-9]{6} sec\n$")))
      << end;
  // These lines belong to rate control and must be absent when no -r is given.
  EXPECT_EQ(Count(end, "Original seq time"), 0);
  EXPECT_EQ(Count(end, "Target bit rate"), 0);
  EXPECT_EQ(Count(result.out, "Inter QP"), 0);
}

TEST_F(SequenceRunTest, ThreePictureRunHasFourTraceLines) {
  // No -B is given, so the stream goes to the default name stream.263. A skip of 0 codes pictures
  // 0, 1 and 2.
  ASSERT_EQ(Run({"-i", kSample, "-b", "2", "-S", "0"}).status, 0);
  const std::vector<std::string> trace = Trace("stream.263.psnr");
  ASSERT_EQ(trace.size(), 4u);
  EXPECT_EQ(trace[1], "0\t176\t144\t0");
  // A one-digit number, two tabs and two three-digit sizes take nine characters; the position
  // starts at index 10, after the next tab. These fixed offsets hold for picture numbers below 10.
  EXPECT_EQ(trace[2].substr(0, 9), "1\t176\t144");
  EXPECT_EQ(trace[3].substr(0, 9), "2\t176\t144");
  // Each picture begins where the previous ended, so the positions rise.
  EXPECT_LT(std::stoll(trace[2].substr(10)), std::stoll(trace[3].substr(10)));
  // The last recorded position is where that picture begins, so the finished file must reach
  // beyond it.
  EXPECT_GT(std::filesystem::file_size(dir_ / "stream.263"), static_cast<std::uintmax_t>(std::stoll(trace[3].substr(10))));
}

// Without -b the run stops at picture 0. No P picture exists to average, so the report goes from
// the image count of 0 straight to the time.
TEST_F(SequenceRunTest, SinglePictureRunPrintsOnlyBannerImagesAndTime) {
  const ProgramResult result = Run({"-i", kSample});
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.out.substr(0, kStart.size()), kStart);
  // Dots in the sample path are replaced by [.] so that they match literally inside the pattern.
  EXPECT_TRUE(std::regex_search(result.out, std::regex("\nTotal: -?[0-9]+\n\n\n==== TOTAL ====\nfor 0 images of " +
                                                       std::regex_replace(kSample, std::regex("[.]"), "[.]") +
                                                       "\nTime:\t[0-9]+\\.[0-9]{6} sec\n$")))
      << result.out;
  // The sequence name and the single picture.
  EXPECT_EQ(Trace("stream.263.psnr").size(), 2u);
}

// The file holds pictures 0 to 9 while the run asks for 12, so reading picture 10 ends it with
// status 255. What was coded before that must still be in the stream and the trace.
TEST_F(SequenceRunTest, ReadingPastEndKeepsCodedPictures) {
  WriteSequence(dir_ / "ten.yuv", 10);
  const ProgramResult result = Run({"-i", "ten.yuv", "-b", "12", "-S", "0"});
  EXPECT_EQ(result.status, 255);
  const std::string tail = "Reading image no: 10\nError in reading image no: 10\nFrom file: ten.yuv\n";
  // The sizes are unsigned, so a shorter output would wrap in the subtraction below.
  ASSERT_GE(result.out.size(), tail.size());
  EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
  // Ten pictures were coded: the first as INTRA, the other nine as P.
  EXPECT_EQ(Count(result.out, "Results for P-frame:\n"), 9);
  const std::vector<std::string> trace = Trace("stream.263.psnr");
  // The sequence name plus ten pictures; index 10 is therefore picture 9.
  ASSERT_EQ(trace.size(), 11u);
  EXPECT_EQ(trace[10].substr(0, 9), "9\t176\t144");
  // Data of the last good picture lies beyond its start position, which shows the stream was
  // written out despite the fatal end.
  EXPECT_GT(std::filesystem::file_size(dir_ / "stream.263"), static_cast<std::uintmax_t>(std::stoll(trace[10].substr(10))));
}

TEST_F(SequenceRunTest, HeaderBytesAreSkipped) {
  // Two directories let both runs use the same file names, so their console texts can be compared
  // directly.
  std::filesystem::create_directory(dir_ / "plain");
  std::filesystem::create_directory(dir_ / "headed");
  WriteSequence(dir_ / "plain/seq.yuv", 3);
  WriteSequence(dir_ / "headed/seq.yuv", 3, 16);
  const ProgramResult plain = RunProgram(kQorv, {"-i", "seq.yuv", "-b", "2", "-S", "0"}, dir_ / "plain");
  // The value of -e must equal the 16 filler bytes written above; any other value would shift all
  // planes.
  const ProgramResult headed = RunProgram(kQorv, {"-i", "seq.yuv", "-b", "2", "-S", "0", "-e", "16"}, dir_ / "headed");
  ASSERT_EQ(plain.status, 0);
  ASSERT_EQ(headed.status, 0);
  // Cuts at the last "Time:", since the elapsed time differs between runs.
  const auto without_time = [](const std::string& out) { return out.substr(0, out.rfind("Time:")); };
  EXPECT_EQ(without_time(headed.out), without_time(plain.out));
  // Equal streams show that the same samples were coded, not merely that the same texts were
  // printed.
  EXPECT_EQ(ReadWholeFile(dir_ / "headed/stream.263"), ReadWholeFile(dir_ / "plain/stream.263"));
}

// -9 sets GOB sync 1; a later -g replaces it, an earlier one does not.
TEST_F(SequenceRunTest, PartitioningAndSyncIntervalLastOneWins) {
  const std::vector<std::string> base{"-i", kSample, "-b", "3"};
  // Codes the sample with the extra options and returns the stream bytes. Each call needs its own
  // name, because all the streams of a test share one directory.
  const auto stream_of = [&](const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args = base;
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"-B", name});
    // EXPECT is used because ASSERT cannot return from a lambda that yields a value.
    EXPECT_EQ(Run(args).status, 0);
    return ReadWholeFile(dir_ / name);
  };
  const std::string partitioned = stream_of("dp.263", {"-9", "5"});
  // -9 comes last and resets the interval to 1, so the earlier -g 3 leaves no trace in the stream.
  EXPECT_EQ(stream_of("g_then_dp.263", {"-g", "3", "-9", "5"}), partitioned);
  // Here -g 3 comes last and replaces the interval of 1, so the sync positions and with them the
  // bytes differ.
  EXPECT_NE(stream_of("dp_then_g.263", {"-9", "5", "-g", "3"}), partitioned);
}

// With -Y a GOB group of 9 rows or more is the whole QCIF picture, however large -g is
// (2147483647 overflowed the segment's bottom row).
TEST_F(SequenceRunTest, IsdGroupsBeyondThePictureSearchTheWholePicture) {
  // The interval stays a string because it serves both as the argument and as part of the file
  // name.
  const auto stream_of = [&](const std::string& interval) {
    const std::string name = "g" + interval + ".263";
    EXPECT_EQ(Run({"-i", kSample, "-b", "6", "-Y", "-g", interval, "-B", name}).status, 0) << interval;
    return ReadWholeFile(dir_ / name);
  };
  // QCIF has 144 / 16 = 9 macroblock rows, so an interval of 9 is the smallest that covers the
  // picture and serves as the reference.
  const std::string whole = stream_of("9");
  // 134217728 rows of 16 lines are 2^31 lines, one more than a 32-bit int holds; 2147483647 is the
  // largest int itself.
  for (const char* interval : {"10", "134217728", "2147483647"}) EXPECT_EQ(stream_of(interval), whole) << interval;
}

// With -U 2 and five pictures, refresh pictures still count as P: one INTRA text, four P results,
// and 5 ( 4) in the report. A skip of 0 keeps the full 30.00 Hz.
TEST_F(SequenceRunTest, IntraRefreshPicturesReportAsPFrames) {
  const ProgramResult result = Run({"-i", kSample, "-b", "4", "-S", "0", "-U", "2"});
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(Count(result.out, "Finished INTRA\n"), 1);
  EXPECT_EQ(Count(result.out, "Results for P-frame:\n"), 4);
  EXPECT_NE(result.out.find("Encoded frames:   5 (  4)\nMean frame rate: 30.00 Hz\n"), std::string::npos);
}

TEST_F(SequenceRunTest, BitRateAddsQuantizerAndRateLines) {
  const ProgramResult result = Run({"-i", kSample, "-b", "12", "-S", "0", "-r", "200000"});
  ASSERT_EQ(result.status, 0) << result.out;
  // 30 is the length of "Encoding frame rate: variable" with its newline.
  EXPECT_EQ(result.out.substr(0, kBanner.size() + kQcif.size() + 30),
            kBanner + kQcif + "Encoding frame rate: variable\n");
  // Rate control decides how many pictures are skipped, so the count is taken from the output and
  // the other figures are checked against it.
  const int coded = Count(result.out, "Results for P-frame:\n");
  EXPECT_GE(coded, 1);
  EXPECT_EQ(Count(result.out, "Inter QP: "), coded);
  EXPECT_EQ(Count(result.out, "Original seq time: "), 1);
  // 200000 bits/s is printed as 200.00 kbit/sec.
  EXPECT_NE(result.out.find("Target bit rate: 200.00 kbit/sec\nObtained bit rate: "), std::string::npos);
  // Every "Inter QP" line follows the coding of its picture and precedes its SNR lines.
  EXPECT_TRUE(std::regex_search(result.out, std::regex("Inter QP: [0-9]+\nSNR_Y: ")));
  // The trace numbers advance by the frame-skip steps, never backwards.
  const std::vector<std::string> trace = Trace("stream.263.psnr");
  // The P pictures, plus the sequence name line and the INTRA picture.
  ASSERT_EQ(trace.size(), static_cast<std::size_t>(coded + 2));
  for (std::size_t i = 2; i < trace.size(); ++i) EXPECT_LT(std::stoi(trace[i - 1]), std::stoi(trace[i]));
}

}  // namespace
