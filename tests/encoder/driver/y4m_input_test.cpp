// The real qorv binary on YUV4MPEG2 input: the same pictures give the same stream as raw
// input, whatever the FRAME lines carry and whatever the file is called; and every refusal.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

using qorv_test::ReadWholeFile;
using qorv_test::RunProgram;
using qorv_test::ScratchDir;

const std::string kQorv = QORV_BIN_DIR "/qorv";
const std::string kSamples = QORV_SOURCE_DIR "/samples/";

// A y4m file of the first `pictures` pictures of a raw sample; frame n's FRAME line is
// `frame_line(n)`.
template <typename FrameLine>
void WriteY4m(const std::string& path, const std::string& header, const std::string& raw_name, std::size_t picture_bytes,
              int pictures, FrameLine frame_line) {
  // Picture n is the raw slice from n * picture_bytes, so the samples are exactly those of the raw
  // file. The sample must be long enough: substr throws when the start lies past the end and
  // returns less when only part is left.
  const std::string raw = ReadWholeFile(kSamples + raw_name);
  std::ofstream file(path, std::ios::binary);
  file << header << '\n';
  for (int n = 0; n < pictures; ++n) file << frame_line(n) << '\n' << raw.substr(n * picture_bytes, picture_bytes);
}

// 38016 bytes: 25344 of luminance and two chroma planes of 6336.
constexpr std::size_t kQcif = 176 * 144 * 3 / 2;

// Runs the encoder in dir and returns out.263 from there, so args must carry -B out.263. A
// non-zero status or a warning on stderr fails the calling test, but the file is still read and
// returned.
std::string Stream(const ScratchDir& dir, const std::vector<std::string>& args) {
  const qorv_test::ProgramResult run = RunProgram(kQorv, args, dir.path());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.err.find("Warning"), std::string::npos) << run.err;
  return ReadWholeFile(dir / "out.263");
}

TEST(Y4mInput, GivesTheStreamOfTheSamePicturesRaw) {
  ScratchDir dir;
  const std::vector<std::string> picked = {"-a", "2", "-b", "9", "-S", "1", "-B", "out.263"};
  std::vector<std::string> raw_args = {"-i", kSamples + "vtest.qcif"};
  raw_args.insert(raw_args.end(), picked.begin(), picked.end());
  const std::string raw = Stream(dir, raw_args);
  // An empty reference would let empty streams pass as equal below.
  ASSERT_FALSE(raw.empty());

  struct Case {
    const char* name;
    const char* header;
    std::string (*frame_line)(int);
  };
  // The FRAME lines vary in length to rule out a fixed distance between pictures: in params.y4m
  // picture n's line has 10 + 7n characters, so 10 for picture 0 and 73 for picture 9.
  // named_raw.qcif gives the size tags in another order and has a raw file's name, so the content
  // has to decide.
  const Case cases[] = {
      {"plain.y4m", "YUV4MPEG2 W176 H144 F30:1", [](int) { return std::string("FRAME"); }},
      {"params.y4m", "YUV4MPEG2 W176 H144 F25:1 Ip A1:1 C420mpeg2 XYSCSS=420MPEG2",
       [](int n) { return "FRAME Ip X" + std::string(static_cast<std::size_t>(n * 7), 'x'); }},
      {"named_raw.qcif", "YUV4MPEG2 C420jpeg H144 W176", [](int n) { return std::string(n % 2 ? "FRAME" : "FRAME Ip"); }},
      // Lines ended by CR LF, as some writers end them.
      {"crlf.y4m", "YUV4MPEG2 W176 H144 F30:1\r", [](int n) { return std::string(n % 2 ? "FRAME\r" : "FRAME Ip\r"); }},
  };
  for (const Case& c : cases) {
    WriteY4m((dir / c.name).string(), c.header, "vtest.qcif", kQcif, 12, c.frame_line);
    std::vector<std::string> args = {"-i", c.name};
    args.insert(args.end(), picked.begin(), picked.end());
    EXPECT_EQ(Stream(dir, args), raw) << c.name;
    // -x 2 is QCIF, so it agrees with the header and must change nothing.
    args.insert(args.end(), {"-x", "2"});
    EXPECT_EQ(Stream(dir, args), raw) << c.name << " with -x 2";
  }
}

TEST(Y4mInput, TakesTheFormatFromTheHeader) {
  ScratchDir dir;
  const std::string raw = Stream(dir, {"-i", kSamples + "vtest.cif", "-x", "3", "-b", "3", "-B", "out.263"});
  // A CIF picture is four times QCIF, 152064 bytes. The raw run is told its format by -x 3; the
  // y4m run gets no -x, so the size has to come from the header.
  WriteY4m((dir / "cif.y4m").string(), "YUV4MPEG2 W352 H288", "vtest.cif", 4 * kQcif, 4, [](int) { return "FRAME"; });
  EXPECT_EQ(Stream(dir, {"-i", "cif.y4m", "-b", "3", "-B", "out.263"}), raw);
}

TEST(Y4mInput, RefusesWhatItCannotCode) {
  struct Case {
    const char* header;
    const char* frame;
    std::vector<std::string> options;
    const char* message;
  };
  // Each message is a part of what the program prints on stdout. W176 without a height is reported
  // as 176x0, the header with no space after YUV4MPEG2 is refused as y4m instead of being read as
  // raw samples, and -b 3 asks for a fourth picture where the file holds numbers 0 to 2.
  const Case cases[] = {
      {"YUV4MPEG2 W176 H144 C444", "FRAME", {}, "colour space C444; only 4:2:0 y4m input is coded"},
      {"YUV4MPEG2 W176 H144 C422", "FRAME", {}, "colour space C422"},
      {"YUV4MPEG2 W176 H144 Cmono", "FRAME", {}, "colour space Cmono"},
      {"YUV4MPEG2 W320 H240", "FRAME", {}, "y4m picture size 320x240 is none of the five formats"},
      {"YUV4MPEG2 W176", "FRAME", {}, "y4m picture size 176x0 is none of the five formats"},
      {"YUV4MPEG2 W176 H144", "FRAME", {"-x", "3"}, "-x 3 disagrees with the y4m picture size 176x144 (QCIF, -x 2)"},
      {"YUV4MPEG2 W176 H144", "FRAME", {"-e", "10"}, "-e 10 counts header bytes of a raw input"},
      {"YUV4MPEG2W176 H144", "FRAME", {}, "the y4m header does not begin with \"YUV4MPEG2 \""},
      {"YUV4MPEG2 W176 H144", "FRAMES", {"-b", "1"}, "y4m frame 0 does not begin with a FRAME line"},
      {"YUV4MPEG2 W176 H144", "FRAME", {"-b", "3"}, "Error in reading image no: 3"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteY4m((dir / "in.y4m").string(), c.header, "vtest.qcif", kQcif, 3, [&c](int) { return std::string(c.frame); });
    std::vector<std::string> args = {"-i", "in.y4m", "-B", "out.263"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const qorv_test::ProgramResult run = RunProgram(kQorv, args, dir.path());
    EXPECT_EQ(run.status, 255) << c.header;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.header << "\n" << run.out;
  }
  ScratchDir dir;
  // Samples right after the header: no FRAME line, not a file that ends early.
  std::ofstream(dir / "bare.y4m", std::ios::binary) << "YUV4MPEG2 W176 H144\n" << ReadWholeFile(kSamples + "vtest.qcif").substr(0, 3 * kQcif);
  // The header is 19 characters and a newline, so the first byte after it is byte 20.
  const qorv_test::ProgramResult bare = RunProgram(kQorv, {"-i", "bare.y4m", "-B", "out.263"}, dir.path());
  EXPECT_EQ(bare.status, 255);
  EXPECT_NE(bare.out.find("bare.y4m: y4m frame 0 does not begin with a FRAME line (byte 20)"), std::string::npos) << bare.out;
  // 5010 characters without a newline pass the limit of 4096 before a line end is found. The
  // temporary stream closes at the end of the statement, so the file is complete before the run.
  std::ofstream(dir / "long.y4m") << "YUV4MPEG2 " << std::string(5000, 'X');
  const qorv_test::ProgramResult run = RunProgram(kQorv, {"-i", "long.y4m"}, dir.path());
  EXPECT_EQ(run.status, 255);
  EXPECT_NE(run.out.find("the y4m header line is unreadable or longer than 4096 characters"), std::string::npos);
}

// What the header says and the encoder does not follow is coded all the same, with a word.
TEST(Y4mInput, WarnsOfHeaderTagsItDoesNotFollow) {
  struct Case {
    const char* header;
    const char* warning;
  };
  const Case cases[] = {
      {"YUV4MPEG2 W176 H144 F30:1 It", "in.y4m: y4m header It: interlaced frames are coded as progressive pictures"},
      {"YUV4MPEG2 W176 H144 F30:1 Im", "in.y4m: y4m header Im: interlaced"},
      {"YUV4MPEG2 W176 H144 F0:0 Ip", "in.y4m: y4m header's frame rate is no rate"},
      {"YUV4MPEG2 W176 H144 F30:0", "in.y4m: y4m header's frame rate is no rate"},
      {"YUV4MPEG2 W176 H144 Fx", "in.y4m: y4m header's frame rate is no rate"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteY4m((dir / "in.y4m").string(), c.header, "vtest.qcif", kQcif, 3, [](int) { return std::string("FRAME"); });
    const qorv_test::ProgramResult run = RunProgram(kQorv, {"-i", "in.y4m", "-b", "2", "-B", "out.263"}, dir.path());
    // Stream cannot be used in this test, as it fails on a warning. Here the run has to succeed
    // and the warning is sought on stderr, while refusals are sought on stdout.
    EXPECT_EQ(run.status, 0) << c.header << "\n" << run.out;
    EXPECT_NE(run.err.find(std::string("Warning: ") + c.warning), std::string::npos) << c.header << "\n" << run.err;
  }
}

}  // namespace
