// The -v2 log's `concealed:` line names each concealed macroblock of a picture with its fill:
// exactly the lost ones where packets were lost, and, in damaged streams, every macroblock
// whose samples the method chose (copy against motion) changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/qorv_run.h"

namespace {

using qorv_test::ReadWholeFile;
using qorv_test::RunProgram;
using qorv_test::ScratchDir;

constexpr int kColumns = 11;  // QCIF
constexpr std::size_t kLumaBytes = 176 * 144;
constexpr std::size_t kPictureBytes = kLumaBytes * 3 / 2;

// The log lines of picture `slot` (its "picture N TR" line up to the next picture line).
std::string PictureLines(const std::string& log, int slot) {
  const std::size_t at = log.find("picture " + std::to_string(slot) + " TR");
  if (at == std::string::npos) return {};
  const std::size_t end = log.find("\npicture ", at);
  return log.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

std::string ConcealedLine(const std::string& lines) {
  const std::size_t at = lines.find("\n  concealed: ");
  if (at == std::string::npos) return {};
  return lines.substr(at + 1, lines.find('\n', at + 1) - at - 1);
}

// The addresses of a `concealed:` line.
std::set<int> Addresses(const std::string& line) {
  std::set<int> addresses;
  std::istringstream items(line.substr(line.find(':') + 1));
  std::string item;
  while (std::getline(items, item, ',')) {
    int first = 0, last = 0;
    if (std::sscanf(item.c_str(), " %d-%d", &first, &last) != 2) last = first;
    for (int mb = first; mb <= last; ++mb) addresses.insert(mb);
  }
  return addresses;
}

// The count of the picture's "concealed N macroblocks" line, 0 without one.
int ConcealedCount(const std::string& lines) {
  const std::size_t at = lines.find("  concealed ");
  int count = 0;
  if (at != std::string::npos) std::sscanf(lines.c_str() + at, "  concealed %d", &count);
  return count;
}

// Pictures 0 to `last` of the sample in `mode` as s.263 in `folder`; its trace also as
// d.263.psnr, for the damaged copy d.263.
void EncodeSample(const ScratchDir& folder, const char* last, const std::vector<std::string>& mode) {
  std::vector<std::string> options = {"-a", "0", "-b", last};
  options.insert(options.end(), mode.begin(), mode.end());
  const qorv_test::QorvRun clean = qorv_test::RunQorv(options, folder, "s.263");
  ASSERT_EQ(clean.result.status, 0) << clean.result.out;
  std::ofstream(folder / "d.263.psnr") << clean.trace;
}

// Packets 3 and 12 lost: GOB row 3 of the INTRA picture 0 and of picture 1. Without a
// reference `best` interpolates the whole row (none stays grey); with one it predicts all
// by motion.
TEST(ConcealedLine, NamesTheLostPacketsMacroblocks) {
  const std::string slices = QORV_SOURCE_DIR "/data/slices/";
  const std::vector<std::vector<std::string>> modes = {
      {"-g", "1"}, {"-9", "5", "-C"}, {"-K", "rs", slices + "qcif_rows.sds"}};
  for (const std::vector<std::string>& mode : modes) {
    SCOPED_TRACE(mode[0] + " " + mode[1]);
    ScratchDir folder;
    ASSERT_NO_FATAL_FAILURE(EncodeSample(folder, "12", mode));
    std::string pattern(200, '0');
    pattern[3] = pattern[12] = '1';
    std::ofstream(folder / "lose.pat") << pattern;
    ASSERT_EQ(RunProgram(QORV_BIN_DIR "/volmar",
                         {"-m", "pattern", "-f", "lose.pat", "-o", "0", "1", "64000", "0", "s.263", "d.263"},
                         folder.path()).status, 0);
    ASSERT_EQ(RunProgram(QORV_BIN_DIR "/qorvdec", {"-I", "d.263", "-v2", "-q"}, folder.path()).status, 0);
    const std::string log = ReadWholeFile(folder / "d.263.log");
    EXPECT_EQ(ConcealedLine(PictureLines(log, 0)), "  concealed: 33-43 spatial") << log;
    EXPECT_EQ(ConcealedLine(PictureLines(log, 1)), "  concealed: 33-43 motion") << log;
    EXPECT_EQ(ConcealedLine(PictureLines(log, 2)), "") << log;
  }
}

// Bit errors: the first picture that `copy` and `motion` decode differently differs only in
// macroblocks both logs name (what was decoded depends on the reference, not on the method),
// and each log names as many as its count line says.
TEST(ConcealedLine, CoversEveryMacroblockTheMethodChanged) {
  const std::vector<std::vector<std::string>> modes = {{"-g", "1"}, {"-9", "5", "-C"}};
  for (const std::vector<std::string>& mode : modes) {
    SCOPED_TRACE(mode[0] + " " + mode[1]);
    ScratchDir folder;
    ASSERT_NO_FATAL_FAILURE(EncodeSample(folder, "30", mode));
    ASSERT_EQ(RunProgram(QORV_BIN_DIR "/zekra", {"5", "64000", "3e-4", "s.263", "d.263"}, folder.path()).status, 0);
    std::string logs[2], pictures[2];
    const char* const methods[] = {"copy", "motion"};
    for (int k = 0; k < 2; ++k) {
      ASSERT_EQ(RunProgram(QORV_BIN_DIR "/qorvdec", {"-I", "d.263", "-o1", "d.yuv", "-v2", "-q", "-conceal", methods[k]},
                           folder.path()).status, 0);
      logs[k] = ReadWholeFile(folder / "d.263.log");
      pictures[k] = ReadWholeFile(folder / "d.yuv");
    }
    // The first picture the methods differ in has the same reference in both runs.
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    std::size_t slot = 0;
    while ((slot + 1) * kPictureBytes <= pictures[0].size() &&
           pictures[0].compare(slot * kPictureBytes, kPictureBytes, pictures[1], slot * kPictureBytes, kPictureBytes) == 0)
      ++slot;
    ASSERT_LT(slot * kPictureBytes, pictures[0].size()) << "the methods never differ";
    const int shown = static_cast<int>(slot);
    const std::string lines[2] = {PictureLines(logs[0], shown), PictureLines(logs[1], shown)};
    const std::set<int> named = Addresses(ConcealedLine(lines[0]));
    EXPECT_EQ(named, Addresses(ConcealedLine(lines[1])));
    EXPECT_EQ(static_cast<int>(named.size()), ConcealedCount(lines[0])) << lines[0];
    EXPECT_EQ(static_cast<int>(Addresses(ConcealedLine(lines[1])).size()), ConcealedCount(lines[1])) << lines[1];
    std::set<int> changed;
    for (std::size_t i = 0; i < kLumaBytes; ++i) {
      const std::size_t at = slot * kPictureBytes + i;
      if (pictures[0][at] != pictures[1][at]) changed.insert(static_cast<int>((i / 176 / 16) * kColumns + i % 176 / 16));
    }
    for (const int mb : changed) EXPECT_TRUE(named.count(mb)) << "macroblock " << mb << " changed\n" << lines[0];
  }
}

}  // namespace
