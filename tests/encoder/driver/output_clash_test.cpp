// The real qorv binary with an output that is one of its inputs, by name or through a
// symbolic or hard link: the run is refused before anything is written, with a message
// naming both files, and every input keeps its bytes. Outputs that are no input are still
// replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using qorv_test::ProgramResult;
using qorv_test::ReadWholeFile;
using qorv_test::RunProgram;
using qorv_test::ScratchDir;

const std::string kQorv = QORV_BIN_DIR "/qorv";
const fs::path kSlices = fs::path(QORV_SOURCE_DIR) / "data" / "slices";
// 176 * 144 = 25344 luma bytes and half as many for both chroma planes: 38016 in all.
constexpr std::size_t kQcifPictureBytes = 176 * 144 * 3 / 2;

// The folder of a run: a four-picture sequence, a scheme and an order file.
void WriteInputs(const ScratchDir& dir) {
  std::ifstream sample(QORV_SOURCE_DIR "/samples/vtest.qcif", std::ios::binary);
  std::string pictures(4 * kQcifPictureBytes, '\0');
  sample.read(pictures.data(), static_cast<std::streamsize>(pictures.size()));
  // The unnamed stream is closed at the end of this statement, so the file is complete before any
  // program opens it.
  std::ofstream(dir / "in.qcif", std::ios::binary) << pictures;
  fs::copy_file(kSlices / "qcif_rows.sds", dir / "rows.sds");
  fs::copy_file(kSlices / "qcif_rows_interleaved.ord", dir / "rows.ord");
}

// Every entry of the folder with the bytes it reads as (links followed).
std::map<std::string, std::string> Contents(const ScratchDir& dir) {
  // The map sorts by name, so two snapshots compare equal whatever order the directory is listed
  // in. A file damaged through a link shows under both names.
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
    contents[entry.path().filename().string()] = ReadWholeFile(entry.path());
  return contents;
}

struct ClashCase {
  const char* title;
  std::function<void(const ScratchDir&)> links;  // made after the inputs
  std::vector<std::string> args;
  std::string message;
  // Cases that leave this out get false from the initializer.
  bool stream_made = false;  // the clash shows only once the stream file exists
};

class OutputClashTest : public ::testing::TestWithParam<ClashCase> {};

TEST_P(OutputClashTest, RefusesAndLeavesEveryFileAsItWas) {
  const ClashCase& c = GetParam();
  ScratchDir dir;
  WriteInputs(dir);
  // The links are made before the snapshot, so they belong to the state that the run has to
  // preserve.
  c.links(dir);
  const std::map<std::string, std::string> before = Contents(dir);
  const ProgramResult result = RunProgram(kQorv, c.args, dir.path());
  EXPECT_EQ(result.status, 255);
  // Cuts out the last line with its newline. The search starts at size - 2 to pass over the
  // closing newline: in "a\nbc\n" it starts at 3, finds 1, and the text from 2 on is "bc\n". If
  // there is only one line rfind gives npos, and npos + 1 wraps to 0, which takes the whole
  // output.
  const std::size_t last = result.out.rfind('\n', result.out.size() - 2);
  EXPECT_EQ(result.out.substr(last + 1), c.message);
  std::map<std::string, std::string> after = Contents(dir);
  if (c.stream_made) {
    // The stream may have been created but must have received no byte. It is then removed from the
    // map, since the earlier snapshot has no such entry.
    EXPECT_EQ(after["s.263"], "");
    after.erase("s.263");
  }
  EXPECT_EQ(after, before);
}

// The target is stored as written and resolved from the folder of the link, so a bare name is
// enough and the target need not exist yet.
void Symlink(const ScratchDir& dir, const char* target, const char* name) { fs::create_symlink(target, dir / name); }
// A hard link needs an existing target, and its path is resolved at once from the current folder,
// hence dir before both names.
void HardLink(const ScratchDir& dir, const char* target, const char* name) { fs::create_hard_link(dir / target, dir / name); }

// -b 3 keeps the run within the four pictures that WriteInputs copies.
const std::vector<std::string> kRun = {"-i", "in.qcif", "-b", "3"};
std::vector<std::string> Args(std::vector<std::string> more) {
  std::vector<std::string> args = kRun;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Each message names the output first and then the file it clashes with, both as given on the
// command line and not as the link resolves. TraceIsInput spells out its own arguments because its
// input is renamed to v.263.psnr, the trace name that follows from -B v.263.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputClashTest,
    ::testing::Values(
        ClashCase{"StreamIsInput", [](const ScratchDir&) {}, Args({"-B", "in.qcif"}),
                  "The stream file in.qcif is the same file as the input sequence in.qcif\n"},
        ClashCase{"StreamLinksToInput", [](const ScratchDir& d) { Symlink(d, "in.qcif", "s.263"); },
                  Args({"-B", "s.263"}), "The stream file s.263 is the same file as the input sequence in.qcif\n"},
        ClashCase{"StreamHardLinkOfInput", [](const ScratchDir& d) { HardLink(d, "in.qcif", "s.263"); },
                  Args({"-B", "s.263"}), "The stream file s.263 is the same file as the input sequence in.qcif\n"},
        ClashCase{"TraceIsInput", [](const ScratchDir& d) { fs::rename(d / "in.qcif", d / "v.263.psnr"); },
                  {"-i", "v.263.psnr", "-b", "3", "-B", "v.263"},
                  "The trace file v.263.psnr is the same file as the input sequence v.263.psnr\n"},
        ClashCase{"TraceLinksToInput", [](const ScratchDir& d) { Symlink(d, "in.qcif", "s.263.psnr"); },
                  Args({"-B", "s.263"}), "The trace file s.263.psnr is the same file as the input sequence in.qcif\n"},
        ClashCase{"StreamLinksToScheme", [](const ScratchDir& d) { Symlink(d, "rows.sds", "s.263"); },
                  Args({"-K", "rs", "rows.sds", "-B", "s.263"}),
                  "The stream file s.263 is the same file as the SliceDivisionScheme file rows.sds\n"},
        ClashCase{"TraceHardLinkOfOrder", [](const ScratchDir& d) { HardLink(d, "rows.ord", "s.263.psnr"); },
                  Args({"-K", "ra", "rows.sds", "rows.ord", "-B", "s.263"}),
                  "The trace file s.263.psnr is the same file as the SliceOrder file rows.ord\n"},
        ClashCase{"TraceHardLinkOfStream",
                  [](const ScratchDir& d) {
                    // The stream has to exist before a hard link to it can be made. The later case
                    // with a symbolic link covers a stream that does not exist yet.
                    std::ofstream(d / "s.263") << "an earlier stream";
                    HardLink(d, "s.263", "s.263.psnr");
                  },
                  Args({"-B", "s.263"}), "The trace file s.263.psnr is the same file as the stream file s.263\n"},
        ClashCase{"TraceLinksToStreamNotYetMade", [](const ScratchDir& d) { Symlink(d, "s.263", "s.263.psnr"); },
                  Args({"-B", "s.263"}), "The trace file s.263.psnr is the same file as the stream file s.263\n",
                  true}),
    [](const ::testing::TestParamInfo<ClashCase>& info) { return std::string(info.param.title); });

// Earlier outputs that are no input are replaced as before, through a link as well.
TEST(OutputClash, ReplacesOutputsThatAreNoInput) {
  ScratchDir dir;
  WriteInputs(dir);
  std::ofstream(dir / "old.263") << "an earlier stream";
  fs::create_symlink("old.263", dir / "s.263");
  std::ofstream(dir / "s.263.psnr") << "an earlier trace";
  const ProgramResult result = RunProgram(kQorv, Args({"-B", "s.263"}), dir.path());
  ASSERT_EQ(result.status, 0) << result.out;
  // Reading old.263, the target, shows that the encoder wrote through the link and did not put a
  // new file in its place. An H.263 stream opens with at least 16 zero bits; the explicit length 2
  // is needed because a plain "\0\0" would convert to an empty string.
  EXPECT_EQ(ReadWholeFile(dir / "old.263").substr(0, 2), std::string("\0\0", 2));
  // The trace opens with the name of the input, seven characters and a newline, so the earlier
  // text is gone.
  EXPECT_EQ(ReadWholeFile(dir / "s.263.psnr").substr(0, 8), "in.qcif\n");
}

}  // namespace
