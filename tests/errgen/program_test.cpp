// The real zekra binary: both modes through files and standard streams, and every error path
// with its message and exit status 255.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "test_data.h"

namespace {

namespace fs = std::filesystem;
using qorv_test::ProgramResult;
using qorv_test::ReadWholeFile;

// The adjacent string literals join at compile time, so QORV_BIN_DIR must itself expand to a
// string literal. The usage test expects this same path in the printed text.
const std::string kZekra = QORV_BIN_DIR "/zekra";
constexpr int kFailed = 255;

// Golden row seed 0, BER 0.01, 4096 bytes.
constexpr uint64_t kPatternHash = 0xa46917913dcddbf2u;
// This hash holds only for SampleInput(4096) as the input, so a test comparing with it must write
// exactly those bytes first.
constexpr uint64_t kCopyHash = 0x3451c68fe787f172u;

// GoogleTest builds a new fixture object for each test, so no test sees another's files through
// dir_. Programs run with that folder as working directory, which is why the bare names in
// argument lists and the names given to Write, Read and Exists mean the same files.
class ZekraProgram : public testing::Test {
 protected:
  ProgramResult Run(const std::vector<std::string>& args,
                    qorv_test::Stdin input = qorv_test::Stdin::kNull) {
    return qorv_test::RunProgram(kZekra, args, dir_.path(), input);
  }
  // Runs a shell line in the scratch folder, with $Z naming the binary.
  ProgramResult Shell(const std::string& line) {
    // The status returned is the shell's, hence that of the last command run; for a pipeline it is
    // the last stage's and not zekra's.
    return qorv_test::RunProgram("/bin/sh", {"-c", "Z='" + kZekra + "'; " + line}, dir_.path());
  }
  // The temporary stream is destroyed at the end of the statement, so the data is flushed and
  // closed before a program can be started on it. An existing file is replaced.
  void Write(const std::string& name, const std::string& data) {
    std::ofstream(dir_ / name, std::ios::binary) << data;
  }
  std::string Read(const std::string& name) { return ReadWholeFile(dir_ / name); }
  bool Exists(const std::string& name) { return fs::exists(dir_ / name); }

  qorv_test::ScratchDir dir_;
};

TEST_F(ZekraProgram, CopiesAndWritesPatternsThroughFilesAndStandardStreams) {
  Write("in", zekra_test::AsText(zekra_test::SampleInput(4096)));

  ProgramResult r = Run({"0", "64000", "0.01", "in", "out"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_EQ(zekra_test::Fnv1a(Read("out")), kCopyHash);

  r = Run({"0", "64000", "0.01", "+4096", "pattern"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(zekra_test::Fnv1a(Read("pattern")), kPatternHash);

  // Because of &&, status 0 means both runs succeeded. The second one names its output "-x" and
  // still has to write to standard output.
  r = Shell("$Z 0 64000 0.01 - - < in > piped && $Z 0 1 0.01 +4096 -x > piped_pattern");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(zekra_test::Fnv1a(Read("piped")), kCopyHash);
  EXPECT_EQ(zekra_test::Fnv1a(Read("piped_pattern")), kPatternHash);
}

TEST_F(ZekraProgram, CopyInvertsExactlyThePositionsThePatternMarks) {
  const std::string input = zekra_test::AsText(zekra_test::SampleInput(5000));
  Write("in", input);
  const std::vector<std::vector<std::string>> settings = {
      {"-99", "1e-4"}, {"7", "0.01"}, {"0", "0.5"}, {"2147483647", "0.3"}};
  for (const std::vector<std::string>& s : settings) {
    ASSERT_EQ(Run({s[0], "0", s[1], "in", "copy"}).status, 0);
    ASSERT_EQ(Run({s[0], "0", s[1], "+5000", "pattern"}).status, 0);
    const std::string copy = Read("copy");
    const std::string pattern = Read("pattern");
    ASSERT_EQ(copy.size(), input.size());
    ASSERT_EQ(pattern.size(), input.size());
    for (size_t i = 0; i < input.size(); ++i) {
      // XOR of copy and input leaves exactly the flipped bits: an input byte 0x0B copied as 0x8B
      // gives 0x80, which the pattern must hold at the same index.
      ASSERT_EQ(static_cast<char>(copy[i] ^ input[i]), pattern[i])
          << "seed " << s[0] << " BER " << s[1] << " byte " << i;
    }
  }
}

TEST_F(ZekraProgram, ExtremeRatesAndEmptyStreams) {
  const std::string input = zekra_test::AsText(zekra_test::SampleInput(1000));
  Write("in", input);
  Write("empty", "");

  // A bit is inverted when its draw is below the rate. Draws are not negative and are capped under
  // 1, so rates 0 and -0.5 invert nothing while 1 and 7 invert every bit.
  EXPECT_EQ(Run({"3", "0", "0", "in", "same"}).status, 0);
  EXPECT_EQ(Read("same"), input);
  EXPECT_EQ(Run({"3", "0", "-0.5", "+100", "zeros"}).status, 0);
  EXPECT_EQ(Read("zeros"), std::string(100, '\0'));
  EXPECT_EQ(Run({"3", "0", "1", "+100", "ones"}).status, 0);
  EXPECT_EQ(Read("ones"), std::string(100, '\xff'));
  EXPECT_EQ(Run({"3", "0", "7", "in", "inverted"}).status, 0);
  const std::string inverted = Read("inverted");
  ASSERT_EQ(inverted.size(), input.size());
  // The operand of ~ is promoted to int, so the cast back to char is needed for the comparison
  // where char is unsigned.
  for (size_t i = 0; i < input.size(); ++i) ASSERT_EQ(static_cast<char>(~input[i]), inverted[i]);

  // No bytes to write still leaves an (empty) output file behind.
  for (const char* source : {"+0", "+-5", "empty"}) {
    // The old contents are put back for each source, so an empty result proves that this run
    // replaced the file.
    Write("out", "old contents");
    EXPECT_EQ(Run({"1", "0", "0.5", source, "out"}).status, 0) << source;
    EXPECT_TRUE(Exists("out"));
    EXPECT_EQ(Read("out"), "") << source;
  }
}

TEST_F(ZekraProgram, StreamsLongerThanTwoToThe31BitsAreWrittenWhole) {
  // 2^28 + 1 bytes: one byte past 2^31 bits.
  const ProgramResult r = Shell("$Z 5 0 1e-4 +268435457 - | wc -c");
  // This is the status of wc, so the byte count below is what shows that zekra wrote everything.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::stoll(r.out), 268435457LL);
}

TEST_F(ZekraProgram, WrongArgumentCountPrintsTheUsage) {
  const std::string usage =
      "Usage: " + kZekra + " <iseed> <Bitrate> <BER> <Inputfile> <Outputfile>\n"
      "\tFilename '-' indicates stdin/stdout.\n"
      "\tWith input filename '+number',this program generate <number> bytes\n"
      "\terror sequence.\n";
  // Five arguments are required; these lists hold none, four and six.
  const std::vector<std::vector<std::string>> wrong = {
      {}, {"1", "2", "0.1", "+5"}, {"1", "2", "0.1", "+5", "out", "extra"}};
  for (const std::vector<std::string>& args : wrong) {
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, usage);
  }
  EXPECT_FALSE(Exists("out"));
}

TEST_F(ZekraProgram, RefusedNumbersWriteNothing) {
  const std::vector<std::vector<std::string>> refused = {
      {"10x", "1", "0.1", "+5", "out"}, {"1", "", "0.1", "+5", "out"},
      {"1", "1", "1e-3x", "+5", "out"}, {"1", "1", "0.1", "+5000000000", "out"}};
  for (const std::vector<std::string>& args : refused) {
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_NE(r.err.find("is not a valid number"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.back(), '\n');
    // The first newline found is also the last character, so the message is a single line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);  // one line
    EXPECT_FALSE(Exists("out"));
  }
}

TEST_F(ZekraProgram, FilesThatCannotBeOpenedAreNamedWithTheSystemText) {
  ProgramResult r = Run({"1", "1", "0.1", "missing", "out"});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.err, "missing: No such file or directory\n");
  EXPECT_FALSE(Exists("out"));

  // With a readable input in place, the failure can only come from opening the output.
  Write("in", "data");
  r = Run({"1", "1", "0.1", "in", "no/such/folder"});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.err, "no/such/folder: No such file or directory\n");
}

TEST_F(ZekraProgram, ReadErrorsFailInsteadOfEndingTheCopyEarly) {
  // On Linux a directory can be opened for reading and fails only at the read, so this reaches the
  // read error and not the open error.
  fs::create_directory(dir_ / "folder");
  Write("out", "old copy");
  ProgramResult r = Run({"1", "1", "0.1", "folder", "out"});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.err, "folder: Is a directory\n");
  // A copy cut short is no result: the file before it stays, and no temporary beside it.
  EXPECT_EQ(Read("out"), "old copy");
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_.path()))
    EXPECT_NE(entry.path().filename().string().rfind(".out", 0), 0u) << entry.path();

  r = Run({"1", "1", "0.1", "-", "out"}, qorv_test::Stdin::kClosed);
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.err, "standard input: Bad file descriptor\n");
}

TEST_F(ZekraProgram, WriteErrorsAreNeverReportedAsSuccess) {
  struct Case {
    std::string line;
    std::string message;
  };
  const Case cases[] = {
      {"$Z 1 1 0.1 +10 /dev/full", "/dev/full: No space left on device\n"},
      {"$Z 1 1 0.1 +1000000 /dev/full", "/dev/full: No space left on device\n"},
      {"$Z 1 1 0.1 +10 - > /dev/full", "standard output: No space left on device\n"},
      {"$Z 1 1 0.1 +10 - >&-", "standard output: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Shell(c.line);
    EXPECT_EQ(r.status, kFailed) << c.line;
    EXPECT_EQ(r.err, c.message) << c.line;
  }

  // A reader that stops early: 10 MB cannot fit in the pipe, so writing must fail.
  const ProgramResult r = Shell("{ $Z 1 1 0.1 +10000000 - 2>err; echo $? >status; } | head -c 1 >/dev/null");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Read("status"), "255\n");
  EXPECT_EQ(Read("err"), "standard output: Broken pipe\n");
}

TEST_F(ZekraProgram, RefusesToOverwriteItsOwnInput) {
  Write("in", "precious data");
  ProgramResult r = Run({"1", "1", "0.1", "in", "in"});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.err, "in: output is the input file\n");
  EXPECT_EQ(Read("in"), "precious data");

  // Appending matters here: with a plain > the shell would empty the file before zekra started,
  // and its contents could not be checked afterwards.
  r = Shell("$Z 1 1 0.1 - - < in >> in");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.err, "standard output: output is the input file\n");
  EXPECT_EQ(Read("in"), "precious data");
}

}  // namespace
