// qorvdec through the real program on the files a hostile or unlucky run hands it: damaged
// picture sizes and TRs, repeated and lost pictures, outputs that are inputs, endless or
// unwritable files, broken trace lines, an unwritable log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/qorv_run.h"

namespace {

namespace fs = std::filesystem;
using qorv_test::ProgramResult;
using qorv_test::ReadWholeFile;
using qorv_test::ScratchDir;

constexpr std::size_t QCIF_BYTES = 176 * 144 * 3 / 2;

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

ProgramResult Decode(const ScratchDir& dir, const std::vector<std::string>& args) {
  return qorv_test::RunProgram(QORV_BIN_DIR "/qorvdec", args, dir.path());
}

struct PsnrLine {
  double y = 0;
  int pictures = 0;
  int lost = 0;
  int lines = 0;  // lines in the file
};

PsnrLine ReadPsnr(const fs::path& path) {
  PsnrLine p;
  std::istringstream text(ReadWholeFile(path));
  std::string line;
  while (std::getline(text, line)) {
    std::istringstream fields(line);
    double cb = 0, cr = 0;
    fields >> p.y >> cb >> cr >> p.pictures >> p.lost;
    ++p.lines;
  }
  return p;
}

// A stream of the sample in a scratch folder as s.263 with its trace, and the clean PSNR.
struct Encoded {
  ScratchDir dir;
  std::string stream;
  std::string trace;
  std::vector<std::int64_t> starts;  // byte position of each picture
  double clean_y = 0;

  explicit Encoded(const std::vector<std::string>& options) {
    const qorv_test::QorvRun run = qorv_test::RunQorv(options, dir, "s.263");
    stream = run.stream;
    trace = run.trace;
    starts = qorv_test::TracePositions(trace);
    EXPECT_EQ(Decode(dir, {"-I", "s.263", "-PA", "clean.txt"}).status, 0);
    clean_y = ReadPsnr(dir / "clean.txt").y;
  }
  // The stream changed by `change` as d.263, with the trace beside it.
  void Damaged(const std::string& bytes) const {
    WriteFile(dir / "d.263", bytes);
    WriteFile(dir / "d.263.psnr", trace);
  }
};

const std::vector<std::string> PLAIN = {"-a", "0", "-b", "29", "-S", "0"};

// One flipped bit of the first picture's source format: the run keeps the size of the trace
// (or, without one, of the pictures that follow) and loses nothing.
TEST(PictureSize, OneSizePerRunWhateverTheFirstHeaderSays) {
  Encoded e(PLAIN);
  for (const char format_byte : {'\x0c', '\x04'}) {
    std::string bytes = e.stream;
    bytes[4] = format_byte;  // QCIF's 0x08: CIF, SQCIF
    e.Damaged(bytes);
    fs::remove(e.dir / "p.txt");
    const ProgramResult with_trace = Decode(e.dir, {"-I", "d.263", "-o1", "d.yuv", "-PA", "p.txt"});
    EXPECT_EQ(with_trace.status, 0) << with_trace.err;
    EXPECT_EQ(fs::file_size(e.dir / "d.yuv"), 30 * QCIF_BYTES);
    const PsnrLine p = ReadPsnr(e.dir / "p.txt");
    EXPECT_NEAR(p.y, e.clean_y, 0.01);
    EXPECT_EQ(p.lost, 0);
    fs::remove(e.dir / "d.263.psnr");
    EXPECT_EQ(Decode(e.dir, {"-I", "d.263", "-o1", "d.yuv"}).status, 0);
    EXPECT_EQ(fs::file_size(e.dir / "d.yuv"), 30 * QCIF_BYTES);
  }
}

// TR 3 read as 7 (one bit), and picture 4 sent twice: every picture still lands in its slot.
TEST(TemporalReference, DamagedOrRepeatedTrMovesNoPicture) {
  for (const auto& options : {PLAIN, std::vector<std::string>{"-a", "0", "-b", "29", "-S", "0", "-C", "-g", "1"},
                              std::vector<std::string>{"-a", "0", "-b", "29", "-S", "0", "-O", "1"}}) {
    Encoded e(options);
    std::string flipped = e.stream;
    flipped[static_cast<std::size_t>(e.starts[3]) + 3] ^= 0x10;
    const std::size_t p4 = static_cast<std::size_t>(e.starts[4]);
    const std::size_t p5 = static_cast<std::size_t>(e.starts[5]);
    const std::string repeated = e.stream.substr(0, p5) + e.stream.substr(p4, p5 - p4) + e.stream.substr(p5);
    for (const std::string& bytes : {flipped, repeated}) {
      e.Damaged(bytes);
      fs::remove(e.dir / "p.txt");
      const ProgramResult r = Decode(e.dir, {"-I", "d.263", "-PA", "p.txt"});
      EXPECT_EQ(r.status, 0) << r.err;
      const PsnrLine p = ReadPsnr(e.dir / "p.txt");
      EXPECT_NEAR(p.y, e.clean_y, 0.01) << options.size() << r.err;
      EXPECT_EQ(p.lost, 0);
    }
    EXPECT_NE(Decode(e.dir, {"-I", "d.263", "-q"}).err.find("1 duplicates"), std::string::npos);
  }
}

// TRs in steps of the encoder's time base, which -O makes a multiple of the trace's input
// picture numbers, with fixed or varying (-r) steps: each picture lands in its own slot, as
// in decoding order, and a stream that lost its first picture loses that slot alone.
TEST(TemporalReference, TimeBaseOfTheRunPlacesEveryPicture) {
  const std::vector<std::string> cases[] = {
      {"-a", "0", "-b", "30", "-O", "1"},
      {"-a", "5", "-b", "40", "-O", "2", "-S", "0"},
      {"-a", "0", "-b", "60", "-O", "1", "-r", "32000", "-S", "0"},
      {"-a", "0", "-b", "60", "-r", "24000", "-S", "0"},
      {"-a", "0", "-b", "40", "-S", "4"},
  };
  for (const auto& options : cases) {
    Encoded e(options);
    std::string named;
    for (const std::string& word : options) named += word + " ";
    const std::size_t coded = e.starts.size();
    fs::remove(e.dir / "p.txt");
    const ProgramResult placed = Decode(e.dir, {"-I", "s.263", "-o1", "slots.yuv", "-PA", "p.txt"});
    ASSERT_EQ(placed.status, 0) << placed.err;
    EXPECT_EQ(placed.err.find("damaged"), std::string::npos) << named << placed.err;
    const PsnrLine p = ReadPsnr(e.dir / "p.txt");
    EXPECT_EQ(p.pictures, static_cast<int>(coded)) << named;
    EXPECT_EQ(p.lost, 0) << named;
    e.Damaged(e.stream);
    fs::remove(e.dir / "d.263.psnr");
    ASSERT_EQ(Decode(e.dir, {"-I", "d.263", "-o1", "order.yuv"}).status, 0);
    EXPECT_TRUE(ReadWholeFile(e.dir / "slots.yuv") == ReadWholeFile(e.dir / "order.yuv")) << named;

    e.Damaged(e.stream.substr(static_cast<std::size_t>(e.starts[1])));
    fs::remove(e.dir / "p.txt");
    ASSERT_EQ(Decode(e.dir, {"-I", "d.263", "-PA", "p.txt", "-q"}).status, 0);
    EXPECT_EQ(ReadPsnr(e.dir / "p.txt").lost, 1) << named;
  }
}

// A stream whose damage left no picture (all of it lost, or no start code left) is a result
// with its trace: every slot missing and grey, exit status 0 and a PSNR line, so a series of
// trials keeps its worst ones. Without a trace there is no timeline and it stays a refusal.
TEST(NothingDecoded, EverySlotMissingWithTheTrace) {
  Encoded e(PLAIN);
  std::string no_start_code = e.stream;
  for (std::size_t k = 0; k < no_start_code.size(); ++k) no_start_code[k] = static_cast<char>(0x55 ^ (k & 0x0f));
  for (const std::string& bytes : {std::string(), no_start_code}) {
    e.Damaged(bytes);
    fs::remove(e.dir / "p.txt");
    const ProgramResult r = Decode(e.dir, {"-I", "d.263", "-o1", "d.yuv", "-PA", "p.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("0 pictures decoded, 30 missing"), std::string::npos) << r.err;
    const std::string pictures = ReadWholeFile(e.dir / "d.yuv");
    EXPECT_EQ(pictures, std::string(30 * QCIF_BYTES, '\x80'));
    const PsnrLine p = ReadPsnr(e.dir / "p.txt");
    EXPECT_EQ(p.lines, 1);
    EXPECT_EQ(p.pictures, 30);
    EXPECT_EQ(p.lost, 30);
    EXPECT_LT(p.y, e.clean_y - 10);
  }
  fs::remove(e.dir / "d.263.psnr");
  const ProgramResult untraced = Decode(e.dir, {"-I", "d.263", "-o1", "d.yuv"});
  EXPECT_EQ(untraced.status, 255);
  EXPECT_NE(untraced.err.find("no picture found in d.263"), std::string::npos) << untraced.err;
}

// Every picture header announcing unrestricted vectors (as heavy damage makes them): with the
// trace each is an unusable picture of a worst-case result; without one the mode is refused.
TEST(NothingDecoded, HeadersOfAnotherModeAreUnusableWithTheTrace) {
  Encoded e(PLAIN);
  std::string bytes = e.stream;
  for (const std::int64_t start : e.starts) bytes[static_cast<std::size_t>(start) + 4] |= 0x01;  // PTYPE bit 10
  e.Damaged(bytes);
  const ProgramResult r = Decode(e.dir, {"-I", "d.263", "-o1", "d.yuv", "-PA", "p.txt", "-json", "d.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("0 pictures decoded, 0 missing, 30 unusable"), std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(e.dir / "d.yuv"), std::string(30 * QCIF_BYTES, '\x80'));
  const PsnrLine p = ReadPsnr(e.dir / "p.txt");
  EXPECT_EQ(p.lines, 1);
  EXPECT_EQ(p.lost, 30);
  EXPECT_NE(ReadWholeFile(e.dir / "d.json").find("\"unusable\": 30"), std::string::npos);
  fs::remove(e.dir / "d.263.psnr");
  const ProgramResult untraced = Decode(e.dir, {"-I", "d.263", "-o1", "d.yuv"});
  EXPECT_EQ(untraced.status, 255);
  EXPECT_NE(untraced.err.find("its pictures use a mode qorvdec does not decode: unrestricted motion vectors"),
            std::string::npos)
      << untraced.err;
}

// Without a trace, pictures lost in the channel still take their slots, by the TR
// progression: the output with them cut out of the stream (whole, or with their start code
// damaged) equals the output with the trace, in which each repeats the picture before.
TEST(TimelineWithoutTrace, LostPicturesRepeatTheOneBefore) {
  Encoded e({"-a", "0", "-b", "90", "-g", "1"});
  ASSERT_GT(e.starts.size(), 22u);
  const auto cut = [&](std::size_t picture) {
    return e.stream.substr(0, static_cast<std::size_t>(e.starts[picture])) +
           e.stream.substr(static_cast<std::size_t>(e.starts[picture + 1]));
  };
  // Picture 18: a stream counts as one of a single step only after a few steps.
  std::string damaged_start = cut(18);
  damaged_start[static_cast<std::size_t>(e.starts[21] - (e.starts[19] - e.starts[18])) + 2] ^= 0x80;  // picture 21's PSC
  for (const std::string& bytes : {cut(18), damaged_start}) {
    e.Damaged(bytes);
    ASSERT_EQ(Decode(e.dir, {"-I", "d.263", "-o1", "traced.yuv", "-q"}).status, 0);
    fs::remove(e.dir / "d.263.psnr");
    const ProgramResult r = Decode(e.dir, {"-I", "d.263", "-o1", "untraced.yuv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadWholeFile(e.dir / "untraced.yuv").size(), e.starts.size() * 38016u);
    EXPECT_TRUE(ReadWholeFile(e.dir / "untraced.yuv") == ReadWholeFile(e.dir / "traced.yuv"));
    EXPECT_NE(r.err.find(" missing"), std::string::npos) << r.err;
  }
}

// A clean stream at 25 pictures a second on the 29.97 Hz clock (TR steps 1, 1, 2, 1, 1, ...)
// loses nothing without a trace: its longer steps are the encoder's.
TEST(TimelineWithoutTrace, CleanStreamOfVaryingStepsKeepsItsPictures) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg not installed";
  ScratchDir dir;
  const std::string encode = "ffmpeg -v error -f rawvideo -pix_fmt yuv420p -s 176x144 -r 25 -i " QORV_SOURCE_DIR
                             "/samples/vtest.qcif -frames:v 40 -c:v h263 -qscale:v 6 -threads 1 -f h263 -y " +
                             (dir / "f.263").string();
  ASSERT_EQ(std::system(encode.c_str()), 0);
  const ProgramResult r = Decode(dir, {"-I", "f.263", "-o1", "f.yuv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "f.yuv").size(), 40u * 38016u);
  EXPECT_EQ(r.err.find("damaged"), std::string::npos) << r.err;
}

// Losing only a picture packet of a -9 5 -C stream: the picture is rebuilt from its GOB
// headers' copies, and standard error counts the lost pictures the PSNR line counts.
TEST(LostStartCode, PictureRebuiltFromHeaderExtensionCopies) {
  Encoded e({"-a", "0", "-b", "30", "-9", "5", "-C"});
  std::string pattern(400, '0');
  pattern[27] = '1';  // packet 27: the picture packet of picture 3 (9 packets a picture)
  WriteFile(e.dir / "lose.pat", pattern);
  ASSERT_EQ(qorv_test::RunProgram(QORV_BIN_DIR "/volmar", {"-m", "pattern", "-f", "lose.pat", "-o", "0", "1", "64000",
                                                         "0", "s.263", "d.263"}, e.dir.path()).status, 0);
  ASSERT_NE(ReadWholeFile(e.dir / "d.263.loss").find("\n27,", 0), std::string::npos);
  ASSERT_NE(ReadWholeFile(e.dir / "d.263.loss").find(",picture,3,,"), std::string::npos);
  WriteFile(e.dir / "d.263.psnr", e.trace);
  const ProgramResult r = Decode(e.dir, {"-I", "d.263", "-PA", "p.txt", "-v2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadPsnr(e.dir / "p.txt").lost, 0);
  EXPECT_NE(r.err.find(" 0 missing, 0 unusable"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1 rebuilt"), std::string::npos) << r.err;
  const std::string log = ReadWholeFile(e.dir / "d.263.log");
  const std::size_t rebuilt = log.find("picture 3 TR 9");
  ASSERT_NE(rebuilt, std::string::npos) << log;
  EXPECT_NE(log.find("  GOB 8: 11 macroblocks", rebuilt), std::string::npos);

  for (const char* seed : {"1", "2", "3"}) {
    ASSERT_EQ(qorv_test::RunProgram(QORV_BIN_DIR "/volmar", {"-m", "loss", seed, "64000", "0.1", "s.263", "d.263"},
                                    e.dir.path()).status, 0);
    fs::remove(e.dir / "p.txt");
    const ProgramResult lossy = Decode(e.dir, {"-I", "d.263", "-PA", "p.txt", "-q"});
    ASSERT_EQ(lossy.status, 0);
    // The PSNR line's last number counts the unfilled slots: the missing and the unusable ones.
    std::smatch counts;
    ASSERT_TRUE(std::regex_search(lossy.err, counts, std::regex(" ([0-9]+) missing, ([0-9]+) unusable"))) << lossy.err;
    EXPECT_EQ(std::stoi(counts[1]) + std::stoi(counts[2]), ReadPsnr(e.dir / "p.txt").lost) << seed << ": " << lossy.err;
  }
}

// Without header extension copies nothing tells whose a GOB is but its number: GOBs whose
// rows are decoded already are never decoded over them. Picture 5's start code lost with its
// packet (45): picture 4 keeps its own GOBs (they are not overwritten by picture 5's), and
// picture 5's GOBs that arrived are decoded with picture 4's header in picture 5's slot, the
// lost row concealed, nearer picture 5 than a repeat of picture 4. GOB 5's number damaged into
// 2: row 2 keeps its own data and row 5 is concealed.
TEST(LostStartCode, WithoutCopiesNoPictureTakesAnothersGobs) {
  constexpr std::size_t LUMA = 176 * 144;
  const auto slot = [](const std::string& pictures, int k) {
    return pictures.substr(static_cast<std::size_t>(k) * QCIF_BYTES, QCIF_BYTES);
  };
  for (const char* mode : {"-g", "-9"}) {
    Encoded e({"-a", "0", "-b", "30", "-S", "0", mode, mode == std::string("-g") ? "1" : "4"});
    ASSERT_EQ(Decode(e.dir, {"-I", "s.263", "-o1", "clean.yuv", "-q"}).status, 0);
    const std::string clean = ReadWholeFile(e.dir / "clean.yuv");

    WriteFile(e.dir / "lose.pat", std::string(45, '0') + "1" + std::string(400, '0'));
    ASSERT_EQ(qorv_test::RunProgram(QORV_BIN_DIR "/volmar", {"-m", "pattern", "-f", "lose.pat", "-o", "0", "1",
                                                           "64000", "0", "s.263", "d.263"}, e.dir.path()).status, 0);
    ASSERT_NE(ReadWholeFile(e.dir / "d.263.loss").find("\n45,"), std::string::npos);
    ASSERT_NE(ReadWholeFile(e.dir / "d.263.loss").find(",picture,5,"), std::string::npos) << mode;
    WriteFile(e.dir / "d.263.psnr", e.trace);
    const ProgramResult lost = Decode(e.dir, {"-I", "d.263", "-o1", "d.yuv"});
    ASSERT_EQ(lost.status, 0) << lost.err;
    EXPECT_NE(lost.err.find(" 0 missing, 0 unusable, 1 headers recovered"), std::string::npos) << mode << ": " << lost.err;
    const std::string damaged = ReadWholeFile(e.dir / "d.yuv");
    ASSERT_EQ(damaged.size(), clean.size()) << mode;
    EXPECT_TRUE(slot(damaged, 4) == slot(clean, 4)) << mode;
    const auto luma_error = [&](const std::string& a, const std::string& b) {
      long long sum = 0;
      for (std::size_t i = 0; i < LUMA; ++i) {
        const int d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
        sum += d * d;
      }
      return sum;
    };
    EXPECT_LT(luma_error(slot(damaged, 5), slot(clean, 5)), luma_error(slot(clean, 4), slot(clean, 5))) << mode;

    // Picture 3's GOB 5 header: sixteen 0 bits, a 1 and GN 00101, on any bit; GN 00010 instead.
    std::string renumbered = e.stream;
    const auto bit = [&](std::size_t at) { return (static_cast<unsigned char>(renumbered[at / 8]) >> (7 - at % 8)) & 1; };
    std::size_t gob5 = 0;
    for (std::size_t at = static_cast<std::size_t>(e.starts[3]) * 8; at < static_cast<std::size_t>(e.starts[4]) * 8; ++at) {
      std::uint32_t code = 0;
      for (std::size_t k = 0; k < 22; ++k) code = code << 1 | bit(at + k);
      if (code == (1u << 5 | 5u)) {
        gob5 = at + 17;
        break;
      }
    }
    ASSERT_GT(gob5, 0u) << mode;
    for (std::size_t k = 0; k < 5; ++k)
      if (((5u ^ 2u) >> (4 - k)) & 1) renumbered[(gob5 + k) / 8] ^= static_cast<char>(0x80 >> ((gob5 + k) % 8));
    e.Damaged(renumbered);
    ASSERT_EQ(Decode(e.dir, {"-I", "d.263", "-o1", "d.yuv", "-q"}).status, 0);
    const std::string gob_damaged = ReadWholeFile(e.dir / "d.yuv");
    const std::string rows = slot(gob_damaged, 3);
    const std::string rows_clean = slot(clean, 3);
    EXPECT_TRUE(rows.substr(0, 5 * 16 * 176) == rows_clean.substr(0, 5 * 16 * 176)) << mode;
    EXPECT_FALSE(rows.substr(5 * 16 * 176, 16 * 176) == rows_clean.substr(5 * 16 * 176, 16 * 176)) << mode;
    EXPECT_TRUE(rows.substr(6 * 16 * 176, LUMA - 6 * 16 * 176) == rows_clean.substr(6 * 16 * 176, LUMA - 6 * 16 * 176))
        << mode;
  }
}

// One GOB or slice packet of picture 1 lost (packet 12): the -v2 log names what is missing as
// lost where it was, and no segment is marked damaged, neither the one before the gap nor the
// picture's last, whose data the loss moved off the byte grid before more than 7 stuffing bits.
TEST(LostSegment, LogNamesTheGapAndMarksNoSegmentDamaged) {
  struct Case {
    std::vector<std::string> options;
    std::string lost_packet;  // the loss trace's columns 4 to 6 of packet 12
    std::string before, gap, after;
  };
  const std::string slices = QORV_SOURCE_DIR "/data/slices/";
  const Case cases[] = {
      {{"-g", "1"}, "gob,1,3", "  GOB 2: 11 macroblocks\n", "  GOB 3: lost\n", "  GOB 4: 11 macroblocks\n"},
      {{"-9", "4"}, "gob,1,3", "  GOB 2: 11 macroblocks\n", "  GOB 3: lost\n", "  GOB 4: 11 macroblocks\n"},
      {{"-K", "rs", slices + "qcif_rows.sds"}, "slice,1,33", "  slice MBA 22: 11 macroblocks\n",
       "  macroblocks 33-43: lost\n", "  slice MBA 44: 11 macroblocks\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> options = {"-a", "0", "-b", "12"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    Encoded e(options);
    WriteFile(e.dir / "lose.pat", std::string(12, '0') + "1" + std::string(200, '0'));
    ASSERT_EQ(qorv_test::RunProgram(QORV_BIN_DIR "/volmar", {"-m", "pattern", "-f", "lose.pat", "-o", "0", "1",
                                                           "64000", "0", "s.263", "d.263"}, e.dir.path()).status, 0);
    ASSERT_NE(ReadWholeFile(e.dir / "d.263.loss").find("\n12,"), std::string::npos);
    ASSERT_NE(ReadWholeFile(e.dir / "d.263.loss").find("," + c.lost_packet + ","), std::string::npos) << c.options[0];
    WriteFile(e.dir / "d.263.psnr", e.trace);
    const ProgramResult r = Decode(e.dir, {"-I", "d.263", "-v2", "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = ReadWholeFile(e.dir / "d.263.log");
    const std::size_t picture = log.find("picture 1 TR 3");
    ASSERT_NE(picture, std::string::npos) << log;
    EXPECT_NE(log.find(c.before + c.gap + c.after, picture), std::string::npos) << c.options[0] << "\n" << log;
    EXPECT_EQ(log.find("damaged"), std::string::npos) << c.options[0] << "\n" << log;
    EXPECT_NE(r.err.find("0 damaged segments, 11 macroblocks concealed"), std::string::npos) << r.err;
  }
}

// An output that is one of the inputs, under any name: refused before anything is written.
TEST(SameFile, OutputThatIsAnInputIsRefused) {
  Encoded e({"-a", "0", "-b", "9"});
  fs::copy_file(QORV_SOURCE_DIR "/samples/vtest.qcif", e.dir / "in.qcif");
  std::string trace = e.trace;
  trace.replace(0, trace.find('\n'), (e.dir / "in.qcif").string());
  WriteFile(e.dir / "s.263.psnr", trace);
  fs::create_symlink(e.dir / "in.qcif", e.dir / "link.yuv");
  fs::create_hard_link(e.dir / "in.qcif", e.dir / "s.263.log");
  struct Case {
    std::vector<std::string> args;
    std::string named;  // the input the refusal names
  };
  const Case cases[] = {
      {{"-I", "s.263", "-o1", "in.qcif"}, "the original"},
      {{"-I", "s.263", "-o1", "link.yuv"}, "the original"},
      {{"-I", "s.263", "-o1", "s.263"}, "the stream s.263"},
      {{"-I", "s.263", "-o1", "s.263.psnr"}, "the trace file"},
      {{"-I", "s.263", "-v1"}, "the original"},
      {{"-I", "s.263", "-PA", "s.263"}, "the stream"},
  };
  const std::uintmax_t original_size = fs::file_size(e.dir / "in.qcif");
  for (const Case& c : cases) {
    const ProgramResult r = Decode(e.dir, c.args);
    EXPECT_EQ(r.status, 255) << c.args[3];
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the same file"), std::string::npos) << r.err;
    EXPECT_EQ(fs::file_size(e.dir / "in.qcif"), original_size);
    EXPECT_EQ(ReadWholeFile(e.dir / "s.263"), e.stream);
    EXPECT_EQ(ReadWholeFile(e.dir / "s.263.psnr"), trace);
  }
}

// Nor may two outputs be one file, whatever the names: refused before anything is written.
TEST(SameFile, OutputsThatAreOneFileAreRefused) {
  Encoded e({"-a", "0", "-b", "9"});
  fs::create_directory(e.dir / "sub");
  struct Case {
    std::vector<std::string> args;
    std::string refusal;
    std::string unwritten;  // a file that must not appear
  };
  const Case cases[] = {
      {{"-I", "s.263", "-csv", "x", "-json", "x"}, "the JSON file x is the CSV file x", "x"},
      {{"-I", "s.263", "-o1", "s.263.log", "-v1"}, "the log s.263.log is the picture output s.263.log", "s.263.log"},
      {{"-I", "s.263", "-PA", "p.txt", "-csv", "sub/../p.txt"}, "the CSV file sub/../p.txt is the PSNR file", "p.txt"},
      {{"-I", "s.263", "-o2", "t", "-json", "t002.tga"}, "the picture output t002.tga is the JSON file", "t000.tga"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Decode(e.dir, c.args);
    EXPECT_EQ(r.status, 255) << c.refusal;
    EXPECT_NE(r.err.find(c.refusal + " "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(the same file): nothing written"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(e.dir / c.unwritten)) << c.refusal;
  }
  // Devices take any number of outputs.
  EXPECT_EQ(Decode(e.dir, {"-I", "s.263", "-csv", "/dev/null", "-json", "/dev/null"}).status, 0);
}

// Streams and traces without end, and an original that is not a regular file: a message
// each, in bounded time and memory.
TEST(BoundedReading, EndlessInputsEndWithAMessage) {
  Encoded e({"-a", "0", "-b", "9"});
  const ProgramResult zero = Decode(e.dir, {"-I", "/dev/zero"});
  EXPECT_EQ(zero.status, 255);
  EXPECT_NE(zero.err.find("no picture start code in 32 MiB of /dev/zero"), std::string::npos) << zero.err;

  fs::create_symlink("/dev/zero", e.dir / "z.263.psnr");
  fs::copy_file(e.dir / "s.263", e.dir / "z.263");
  const ProgramResult zero_trace = Decode(e.dir, {"-I", "z.263", "-PA", "p.txt"});
  EXPECT_EQ(zero_trace.status, 255);
  EXPECT_NE(zero_trace.err.find("line 1: longer than"), std::string::npos) << zero_trace.err;

  ASSERT_EQ(mkfifo((e.dir / "fifo.qcif").c_str(), 0600), 0);
  std::string trace = e.trace;
  trace.replace(0, trace.find('\n'), (e.dir / "fifo.qcif").string());
  WriteFile(e.dir / "s.263.psnr", trace);
  const ProgramResult fifo = Decode(e.dir, {"-I", "s.263", "-PA", "p.txt"});
  EXPECT_EQ(fifo.status, 255);
  EXPECT_NE(fifo.err.find("is not a regular file"), std::string::npos) << fifo.err;
  EXPECT_FALSE(fs::exists(e.dir / "p.txt"));
}

// A full disk under the pictures or the log: a message, exit status 255 and no PSNR line.
TEST(CheckedWrites, FailedWriteIsNeverASuccess) {
  Encoded e({"-a", "0", "-b", "9"});
  const ProgramResult pictures = Decode(e.dir, {"-I", "s.263", "-o1", "/dev/full", "-PA", "p.txt"});
  EXPECT_EQ(pictures.status, 255);
  EXPECT_NE(pictures.err.find("cannot write /dev/full"), std::string::npos) << pictures.err;
  fs::create_symlink("/dev/full", e.dir / "s.263.log");
  const ProgramResult log = Decode(e.dir, {"-I", "s.263", "-v1", "-PA", "p.txt"});
  EXPECT_EQ(log.status, 255);
  EXPECT_NE(log.err.find("cannot write the log"), std::string::npos) << log.err;
  EXPECT_FALSE(fs::exists(e.dir / "p.txt"));
}

// A run that fails after writing began leaves the results of the run before as they were
// (no half-written picture file, CSV or log) and no temporary file; one that succeeds
// replaces them all.
TEST(CheckedWrites, FailedRunLeavesTheFormerResults) {
  Encoded e({"-a", "0", "-b", "9"});
  const std::vector<std::string> results = {"d.yuv", "d.csv", "s.263.log"};
  for (const std::string& name : results) WriteFile(e.dir / name, "old " + name);
  const ProgramResult failed = Decode(e.dir, {"-I", "s.263", "-o1", "d.yuv", "-csv", "d.csv", "-v1", "-json", "/dev/full"});
  EXPECT_EQ(failed.status, 255);
  EXPECT_NE(failed.err.find("cannot write /dev/full: No space left on device"), std::string::npos) << failed.err;
  for (const std::string& name : results) EXPECT_TRUE(ReadWholeFile(e.dir / name) == "old " + name) << name;
  for (const fs::directory_entry& entry : fs::directory_iterator(e.dir.path()))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  const ProgramResult done = Decode(e.dir, {"-I", "s.263", "-o1", "d.yuv", "-csv", "d.csv", "-v1"});
  ASSERT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(fs::file_size(e.dir / "d.yuv"), 4 * QCIF_BYTES);
  EXPECT_EQ(ReadWholeFile(e.dir / "d.csv").rfind("index,", 0), 0u);
  EXPECT_EQ(ReadWholeFile(e.dir / "s.263.log").rfind("qorvdec s.263", 0), 0u);
}

// A folder whose name is not UTF-8: the JSON names it with U+FFFD for the bad bytes and
// says so, never a crash.
TEST(CheckedWrites, NamesThatAreNotUtf8AreReplacedInTheJson) {
  Encoded e({"-a", "0", "-b", "9"});
  const fs::path folder = e.dir / "d\xff\xfe";
  fs::create_directory(folder);
  fs::copy_file(e.dir / "s.263", folder / "s.263");
  fs::copy_file(e.dir / "s.263.psnr", folder / "s.263.psnr");
  const ProgramResult r = Decode(e.dir, {"-I", "d\xff\xfe/s.263", "-json", "d\xff\xfe/s.json", "-csv", "s.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("not UTF-8 written as U+FFFD"), std::string::npos) << r.err;
  const nlohmann::json j = nlohmann::json::parse(ReadWholeFile(folder / "s.json"));
  EXPECT_EQ(j["stream"], "d\xef\xbf\xbd\xef\xbf\xbd/s.263");
  EXPECT_EQ(j["pictures"]["decoded"], 4);
}

// A log that cannot be opened is a warning: pictures and PSNR as without -v1.
TEST(OptionalLog, UnwritableLogIsAWarning) {
  Encoded e({"-a", "0", "-b", "9"});
  fs::create_directory(e.dir / "s.263.log");  // cannot be opened for writing, even by root
  const ProgramResult r = Decode(e.dir, {"-I", "s.263", "-v1", "-o1", "d.yuv", "-PA", "p.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("cannot write the log s.263.log"), std::string::npos) << r.err;
  EXPECT_EQ(fs::file_size(e.dir / "d.yuv"), 4 * QCIF_BYTES);
  EXPECT_EQ(ReadPsnr(e.dir / "p.txt").lines, 1);
}

// Broken trace lines are named with their number; the run decodes and says what it used.
TEST(TraceLines, MalformedLinesReportedWithTheirNumber) {
  Encoded e({"-a", "0", "-b", "9"});
  std::istringstream lines(e.trace);
  std::vector<std::string> line;
  for (std::string l; std::getline(lines, l);) line.push_back(l);
  ASSERT_EQ(line.size(), 5u);
  struct Case {
    std::string trace;
    std::string said;
  };
  const Case cases[] = {
      {line[0] + "\n" + line[1] + "\n" + line[2] + "\n" + line[3] + "\n" + line[4].substr(0, 2), "line 5: not a picture line"},
      {line[0] + "\n" + line[1] + "\n-3\t176\t144\t0\n" + line[3] + "\n" + line[4] + "\n", "line 3: a negative"},
      {line[0] + "\n" + line[1] + "\nx7 176 144\n" + line[3] + "\n" + line[4] + "\n", "line 3: not a picture line"},
  };
  for (const Case& c : cases) {
    WriteFile(e.dir / "s.263.psnr", c.trace);
    fs::remove(e.dir / "p.txt");
    const ProgramResult r = Decode(e.dir, {"-I", "s.263", "-PA", "p.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("s.263.psnr " + c.said), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("3 of 4 picture lines used"), std::string::npos) << r.err;
    EXPECT_EQ(ReadPsnr(e.dir / "p.txt").pictures, 3);
  }
}

}  // namespace
