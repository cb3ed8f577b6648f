// The timeline without a trace: every picture of a stream whose TRs, start codes or pictures
// were damaged lands in the slot it has in the clean stream's decode, and the slot of a lost
// picture stays; ffmpeg's streams (two pictures of TR 0 at 30 Hz, GOB headers without the
// kit's flag) decode one picture per source picture, as ffmpeg decodes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "decoder/driver/psnr_trace.h"
#include "decoder/picture/decoder_context.h"
#include "decoder/picture/stream_decoder.h"
#include "decoder/placement/picture_placement.h"
#include "support/qorv_run.h"

namespace {

using qorv::codec::Image;
using qorv_test::ReadWholeFile;
using qorv_test::ScratchDir;

constexpr std::size_t QCIF_BYTES = 176 * 144 * 3 / 2;

struct Timeline {
  std::vector<std::size_t> slots;  // bits of the picture in each slot, 0 for an unfilled one
  qorv::decoder::PlacementCounts counts;
  std::vector<Image> pictures;  // the picture shown in each slot
};

// `frames`: the trace's input picture numbers, none without a trace.
Timeline Place(const std::string& bytes, const std::vector<int>& frames = {}) {
  Timeline t;
  qorv::decoder::DecoderContext context;
  qorv::decoder::PicturePlacement placement(frames, [&t](const qorv::decoder::PlacedPicture& p) {
    if (p.slot < 0) return;
    t.slots.push_back(p.picture != nullptr ? p.picture->bits : 0);
    if (p.picture != nullptr) t.pictures.push_back(*p.picture->image);
    else if (!t.pictures.empty()) t.pictures.push_back(t.pictures.back());
  });
  qorv::decoder::DecodeStream(context, std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                        [&placement](const qorv::decoder::DecodedPicture& p) { placement.Add(p); });
  placement.Finish(context.unusable_bits);
  t.counts = placement.counts();
  return t;
}

struct Stream {
  std::string bytes;
  std::vector<std::size_t> starts;  // byte of each picture
  std::vector<int> frames;          // input picture number of each, from the trace
};

Stream Encode(const std::vector<std::string>& options) {
  ScratchDir dir;
  const qorv_test::QorvRun run = qorv_test::RunQorv(options, dir, "s.263");
  Stream s{run.stream, {}, {}};
  for (const std::int64_t at : qorv_test::TracePositions(run.trace)) s.starts.push_back(static_cast<std::size_t>(at));
  std::istringstream lines(run.trace.substr(run.trace.find('\n') + 1));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) s.frames.push_back(std::stoi(line));
  }
  return s;
}

int TrOf(const Stream& s, int picture) {
  const std::size_t at = s.starts[static_cast<std::size_t>(picture)];
  return ((static_cast<unsigned char>(s.bytes[at + 2]) & 3) << 6) | (static_cast<unsigned char>(s.bytes[at + 3]) >> 2);
}

void SetTr(Stream& s, int picture, int tr) {
  const std::size_t at = s.starts[static_cast<std::size_t>(picture)];
  s.bytes[at + 2] = static_cast<char>((s.bytes[at + 2] & ~3) | ((tr >> 6) & 3));
  s.bytes[at + 3] = static_cast<char>((s.bytes[at + 3] & 3) | ((tr & 63) << 2));
}

std::string Cut(const Stream& s, int first, int pictures) {
  const std::size_t from = s.starts[static_cast<std::size_t>(first)];
  const std::size_t to = s.starts[static_cast<std::size_t>(first + pictures)];
  return s.bytes.substr(0, from) + s.bytes.substr(to);
}

// -S 0: a step of 1; -S 2: a step of 3; -O 1 -r: steps of 2 and 4 with an early skip of 10.
const std::vector<std::string> STEP_1 = {"-a", "0", "-b", "29", "-S", "0"};
const std::vector<std::string> STEP_3 = {"-a", "0", "-b", "89"};
const std::vector<std::string> VARYING = {"-a", "0", "-b", "99", "-O", "1", "-r", "64000"};

struct Fault {
  std::string name;
  const std::vector<std::string>* options;
  std::function<std::string(Stream&)> damage;
  std::vector<int> lost;  // slots the damage leaves unfilled (pictures removed)
  int damaged_tr = 0;     // pictures expected to be placed against their TR
  int duplicates = 0;
};

const Fault FAULTS[] = {
    // A TR of the picture before with other data is the next picture (where the steps so far
    // leave no room for it, its TR is counted as damaged).
    {"RepeatedTrNewData", &STEP_1, [](Stream& s) { SetTr(s, 6, TrOf(s, 5)); return s.bytes; }, {}, 1},
    {"BackwardTr", &STEP_1, [](Stream& s) { SetTr(s, 12, (TrOf(s, 12) + 192) % 256); return s.bytes; }, {}, 1},
    {"BackwardTrVaryingSteps", &VARYING, [](Stream& s) { SetTr(s, 30, (TrOf(s, 30) + 256 - 64) % 256); return s.bytes; }, {}, 1},
    // A clean picture whose TR runs ahead, far or to the next picture's TR.
    {"ForwardTr", &STEP_1, [](Stream& s) { SetTr(s, 12, TrOf(s, 12) + 40); return s.bytes; }, {}, 1},
    {"ForwardTrVaryingSteps", &VARYING, [](Stream& s) { SetTr(s, 30, (TrOf(s, 30) + 64) % 256); return s.bytes; }, {}, 1},
    {"TrOfTheNextPicture", &STEP_1, [](Stream& s) { SetTr(s, 20, TrOf(s, 21)); return s.bytes; }, {}, 0},
    {"SameBytesTwice", &STEP_1,
     [](Stream& s) {
       const std::size_t p4 = s.starts[4], p5 = s.starts[5];
       return s.bytes.substr(0, p5) + s.bytes.substr(p4, p5 - p4) + s.bytes.substr(p5);
     },
     {}, 0, 1},
    // A picture lost after three steps, and two lost in a stream of step 1.
    {"EarlyLostPicture", &STEP_3, [](Stream& s) { return Cut(s, 4, 1); }, {4}},
    {"TwoLostPictures", &STEP_1, [](Stream& s) { return Cut(s, 5, 2); }, {5, 6}},
    // A picture header that does not read (its marker bit cleared): its slot stays, also first.
    {"UnreadableHeader", &STEP_1, [](Stream& s) { s.bytes[s.starts[10] + 3] &= ~2; return s.bytes; }, {10}},
    {"UnreadableFirstHeader", &STEP_3, [](Stream& s) { s.bytes[s.starts[0] + 3] &= ~2; return s.bytes; }, {0}},
    // One bit of a picture start code: the picture is found inside the one before.
    {"DamagedStartCode", &STEP_1, [](Stream& s) { s.bytes[s.starts[9] + 1] ^= 0x08; return s.bytes; }, {}},
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class PlacementWithoutTrace : public testing::TestWithParam<Fault> {};

TEST_P(PlacementWithoutTrace, EveryPictureInItsSlot) {
  const Fault& fault = GetParam();
  Stream stream = Encode(*fault.options);
  ASSERT_GT(stream.starts.size(), 20u);
  const Timeline clean = Place(stream.bytes);
  ASSERT_EQ(clean.slots.size(), stream.starts.size());
  EXPECT_EQ(clean.counts.unfilled + clean.counts.damaged_tr + clean.counts.duplicates, 0);

  const Timeline damaged = Place(fault.damage(stream));
  std::vector<std::size_t> expected = clean.slots;
  for (const int slot : fault.lost) expected[static_cast<std::size_t>(slot)] = 0;
  EXPECT_EQ(damaged.slots, expected);
  EXPECT_EQ(damaged.counts.damaged_tr, fault.damaged_tr);
  EXPECT_EQ(damaged.counts.duplicates, fault.duplicates);
}

INSTANTIATE_TEST_SUITE_P(Faults, PlacementWithoutTrace, testing::ValuesIn(FAULTS),
                         [](const testing::TestParamInfo<Fault>& info) { return info.param.name; });

// With the trace: a TR equal to the next picture's leaves no room after it, and in a stream
// whose TR counts twice the input picture numbers (-O 1) the time base is learnt although the
// first pictures have concealed macroblocks.
TEST(PlacementWithTrace, EveryPictureInItsSlot) {
  const struct {
    const char* name;
    const std::vector<std::string>* options;
    std::function<void(Stream&)> damage;
  } cases[] = {
      {"TrOfTheNextPicture", &STEP_1, [](Stream& s) { SetTr(s, 20, TrOf(s, 21)); }},
      {"DamagedMacroblocksBeforeTheTimeBase", &VARYING,
       [](Stream& s) {
         for (const int picture : {1, 2}) s.bytes[s.starts[static_cast<std::size_t>(picture)] + 40] ^= 0x5A;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stream stream = Encode(*c.options);
    ASSERT_EQ(stream.frames.size(), stream.starts.size());
    const Timeline clean = Place(stream.bytes, stream.frames);
    ASSERT_EQ(clean.slots.size(), stream.frames.size());
    c.damage(stream);
    const Timeline damaged = Place(stream.bytes, stream.frames);
    EXPECT_EQ(damaged.slots, clean.slots);
    EXPECT_EQ(damaged.counts.unfilled + damaged.counts.beyond_trace, 0);
  }
}

bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

struct FfmpegCase {
  std::string name;
  std::string source;  // raw input or a lavfi source
  std::string rate;
  std::string options;
  int pictures;
};

void PrintTo(const FfmpegCase& c, std::ostream* out) { *out << c.name; }

// ffmpeg's baseline streams: at 30 Hz its TRs begin 0, 0, 1; mandelbrot at this quantizer
// and packet size has a GOB header whose first macroblock reads with a flag bit too.
class FfmpegTimeline : public testing::TestWithParam<FfmpegCase> {};

TEST_P(FfmpegTimeline, OnePicturePerSourcePictureAsFfmpegDecodes) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg not installed";
  const FfmpegCase& c = GetParam();
  ScratchDir dir;
  const std::string source = (dir / "src.yuv").string();
  const std::string stream = (dir / "s.263").string();
  const std::string theirs = (dir / "f.yuv").string();
  const std::string make = "ffmpeg -v error " + c.source + " -frames:v " + std::to_string(c.pictures) +
                           " -pix_fmt yuv420p -f rawvideo -y " + source;
  ASSERT_EQ(std::system(make.c_str()), 0);
  const std::string encode = "ffmpeg -v error -f rawvideo -pix_fmt yuv420p -s 176x144 -r " + c.rate + " -i " + source +
                             " " + c.options + " -f h263 -y " + stream;
  ASSERT_EQ(std::system(encode.c_str()), 0);
  const std::string decode = "ffmpeg -v error -f h263 -i " + stream + " -fps_mode passthrough -f rawvideo -pix_fmt yuv420p -y " + theirs;
  ASSERT_EQ(std::system(decode.c_str()), 0);

  const Timeline ours = Place(ReadWholeFile(stream));
  EXPECT_EQ(ours.counts.unfilled + ours.counts.damaged_tr + ours.counts.duplicates, 0);
  ASSERT_EQ(ours.pictures.size(), static_cast<std::size_t>(c.pictures));
  const std::string original = ReadWholeFile(source);
  const std::string reference = ReadWholeFile(theirs);
  ASSERT_EQ(reference.size(), c.pictures * QCIF_BYTES);
  const auto picture = [](const std::string& bytes, std::size_t k) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + k * QCIF_BYTES;
    return Image{
        {p, p + 176 * 144}, {p + 176 * 144 + 88 * 72, p + QCIF_BYTES}, {p + 176 * 144, p + 176 * 144 + 88 * 72}};
  };
  for (std::size_t k = 0; k < ours.pictures.size(); ++k) {
    const Image in = picture(original, k);
    EXPECT_NEAR(qorvdec::PicturePsnr(in, ours.pictures[k]).y, qorvdec::PicturePsnr(in, picture(reference, k)).y, 0.1)
        << "picture " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, FfmpegTimeline,
    testing::Values(FfmpegCase{"RepeatedTrAt30Hz", "-f rawvideo -pix_fmt yuv420p -s 176x144 -i " QORV_SOURCE_DIR "/samples/vtest.qcif",
                               "30", "-c:v h263 -qscale:v 8 -g 1000 -ps 200", 12},
                    // Steps of 1 and, after five, one of 2: no picture lost.
                    FfmpegCase{"RhythmAt25Hz", "-f rawvideo -pix_fmt yuv420p -s 176x144 -i " QORV_SOURCE_DIR "/samples/vtest.qcif",
                               "25", "-c:v h263 -qscale:v 8", 14},
                    FfmpegCase{"GobHeaderForm", "-f lavfi -i mandelbrot=s=176x144", "25", "-c:v h263 -qscale:v 5 -ps 100", 8}),
    [](const testing::TestParamInfo<FfmpegCase>& info) { return info.param.name; });

// ffmpeg's 30 Hz baseline stream of 12 vtest pictures (empty when ffmpeg fails).
std::string FfmpegVtest(const std::string& options) {
  ScratchDir dir;
  const std::string stream = (dir / "s.263").string();
  const std::string encode = "ffmpeg -v error -f rawvideo -pix_fmt yuv420p -s 176x144 -r 30 -i " QORV_SOURCE_DIR
                             "/samples/vtest.qcif -frames:v 12 -c:v h263 -qscale:v 8 " + options + " -f h263 -y " + stream;
  return std::system(encode.c_str()) == 0 ? ReadWholeFile(stream) : std::string();
}

// ffmpeg's 30 Hz stream with its sixth picture lost: TRs 0, 0, 1, 2, 3, 4, 6 are a loss, not
// the rhythm of a slower rate, since a repeated TR says the rate is the clock's or above.
TEST(FfmpegTimeline, EarlyLostPictureKeepsItsSlot) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg not installed";
  const std::string bytes = FfmpegVtest("");
  ASSERT_FALSE(bytes.empty());
  const Timeline clean = Place(bytes);
  const std::vector<std::size_t> starts =
      qorv::decoder::FindPictureStarts(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_EQ(starts.size(), 12u);
  ASSERT_EQ(clean.slots.size(), 12u);
  const Timeline lost = Place(bytes.substr(0, starts[6]) + bytes.substr(starts[7]));
  std::vector<std::size_t> expected = clean.slots;
  expected[6] = 0;
  EXPECT_EQ(lost.slots, expected);
}

// ffmpeg's stream with a packet lost: a picture's start code and first GOBs gone, its other
// GOBs follow the picture before's data. They are that picture's: decoded with the header of
// the one before, in their own slot, as in the clean stream. Its last GOB packet sent twice
// (as bit errors that hit a GOB number leave it): a TR that follows right after leaves the
// copy no slot, and the timeline keeps the clean one.
TEST(FfmpegTimeline, GobsOfAPictureWithoutItsStartCode) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg not installed";
  const std::string bytes = FfmpegVtest("-ps 200");
  ASSERT_FALSE(bytes.empty());
  const std::vector<std::size_t> starts =
      qorv::decoder::FindPictureStarts(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_EQ(starts.size(), 12u);
  // The byte-aligned GOB start codes of picture 7 (ffmpeg's packets begin at them).
  std::vector<std::size_t> gobs;
  for (std::size_t at = starts[7] + 3; at + 2 < starts[8]; ++at) {
    if (bytes[at] == 0 && bytes[at + 1] == 0 && (static_cast<unsigned char>(bytes[at + 2]) & 0x80) != 0) gobs.push_back(at);
  }
  ASSERT_FALSE(gobs.empty());
  const Timeline clean = Place(bytes);
  ASSERT_EQ(clean.slots.size(), 12u);

  const Timeline lost = Place(bytes.substr(0, starts[7]) + bytes.substr(gobs.front()));
  ASSERT_EQ(lost.slots.size(), 12u);
  EXPECT_EQ(lost.counts.unfilled, 0);
  for (std::size_t k = 0; k < 12; ++k) {
    if (k != 7) EXPECT_EQ(lost.slots[k], clean.slots[k]) << "slot " << k;
  }
  EXPECT_EQ(lost.slots[7], 8 * (starts[8] - gobs.front()));
  // The rows from the first GOB that arrived on decode as in the clean stream.
  const std::size_t row = (static_cast<unsigned char>(bytes[gobs.front() + 2]) >> 2) & 31;
  ASSERT_GT(row, 0u);
  const auto& ours = lost.pictures[7].lum;
  const auto& theirs = clean.pictures[7].lum;
  EXPECT_TRUE(std::equal(ours.begin() + static_cast<std::ptrdiff_t>(row * 16 * 176), ours.end(),
                         theirs.begin() + static_cast<std::ptrdiff_t>(row * 16 * 176)));
  EXPECT_FALSE(std::equal(ours.begin(), ours.end(), clean.pictures[6].lum.begin()));

  const std::string last_gob = bytes.substr(gobs.back(), starts[8] - gobs.back());
  const Timeline twice = Place(bytes.substr(0, starts[8]) + last_gob + bytes.substr(starts[8]));
  EXPECT_EQ(twice.slots, clean.slots);
  EXPECT_EQ(twice.counts.without_slot, 1);
}

}  // namespace
