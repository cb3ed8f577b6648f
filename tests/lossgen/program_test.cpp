// The real volmar binary: the output layout and the loss trace against the packets, kept
// packets, standard streams, and every error path with its message and exit status 255.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lossgen/loss_trace.h"
#include "lossgen_support.h"
#include "real_streams.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using qorv_test::ProgramResult;
using volmar_test::Bits;
using volmar_test::ReadTrace;
using volmar_test::TraceLine;

// Runs the built program as a child process and judges it by its exit status, its captured
// standard streams and the files it leaves. A test writes its inputs through the fixture, starts
// the program with Run or, where redirections and pipes matter, with Shell, then reads the results
// back by name. Loss traces are parsed into TraceLine records, to be compared or to rebuild the
// output bit by bit. GoogleTest builds a new fixture for each test, so scratch files pass between
// runs of one test but not between tests.
const std::string kVolmar = QORV_BIN_DIR "/volmar";
constexpr int kFailed = 255;

class VolmarProgram : public testing::Test {
 protected:
  // The arguments are handed over as a list with no shell between, so an empty string stays an
  // argument of its own, and file names are relative to the scratch folder.
  ProgramResult Run(const std::vector<std::string>& args, qorv_test::Stdin input = qorv_test::Stdin::kNull) {
    return qorv_test::RunProgram(kVolmar, args, dir_.path(), input);
  }
  // Runs a shell line in the scratch folder, with $V naming the binary.
  ProgramResult Shell(const std::string& line) {
    // The status is that of the whole line: with && it is the first failure's, with a pipe the
    // last command's, so a piped run has to save its own status.
    return qorv_test::RunProgram("/bin/sh", {"-c", "V='" + kVolmar + "'; " + line}, dir_.path());
  }
  void Write(const std::string& name, const std::string& data) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a program can read it; former contents are replaced.
    std::ofstream(dir_ / name, std::ios::binary) << data;
  }
  std::string Read(const std::string& name) { return qorv_test::ReadWholeFile(dir_ / name); }
  bool Exists(const std::string& name) { return fs::exists(dir_ / name); }

  struct ShellFailure {
    std::string line;
    std::string message;  // all of standard error
  };
  // Each line must fail with status 255 and its message, leaving the inputs as they were.
  void ExpectFailures(const std::vector<ShellFailure>& cases, const std::vector<std::string>& inputs) {
    // Contents are taken once, before the first line runs, and compared after each one, so the
    // first failure names the line that changed an input.
    std::vector<std::string> before;
    for (const std::string& name : inputs) before.push_back(Read(name));
    for (const ShellFailure& c : cases) {
      const ProgramResult r = Shell(c.line);
      EXPECT_EQ(r.status, kFailed) << c.line;
      // The whole text is compared, so a failing run may not print its summary or a second message
      // either.
      EXPECT_EQ(r.err, c.message) << c.line;
      for (size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(Read(inputs[i]), before[i]) << c.line;
    }
  }

  qorv_test::ScratchDir dir_;
};

// The output as it must be: the bits of every received packet in order, zero bits before
// each picture packet up to a byte boundary and at the end.
std::string ExpectedOutput(const std::string& input, const std::vector<TraceLine>& trace) {
  const std::string bits = Bits(input);
  std::string out;
  for (const TraceLine& line : trace) {
    // Skipped before the padding below, so a lost picture packet adds no zeros of its own.
    if (line.lost != 0) continue;
    // With 21 bits written, 21 % 8 is 5 and 3 zeros bring it to 24; at 24 the outer % 8 turns 8
    // into 0, so no empty byte is added. Other packets follow at the bit where the last one ended.
    if (line.starts_with == "picture") out.append((8 - out.size() % 8) % 8, '0');
    out += bits.substr(line.first_bit, line.bits);
  }
  return volmar_test::Bytes(out);
}

TEST_F(VolmarProgram, OutputHoldsTheReceivedBitsInOrderWithPictureStartCodesByteAligned) {
  for (const char* name : {"defaults", "-g 1", "-K fs 500", "-9 5 -C"}) {
    const volmar_test::EncoderMode* mode = nullptr;
    for (const volmar_test::EncoderMode& m : volmar_test::EveryMode()) {
      if (m.name == name) mode = &m;
    }
    const std::string& stream = volmar_test::Encoded(*mode).stream;
    Write("in.263", stream);
    for (const char* seed : {"1", "2", "3"}) {
      const ProgramResult r = Run({"-m", "loss", "-s", "200", seed, "64000", "0.3", "in.263", "out.263"});
      ASSERT_EQ(r.status, 0) << r.err;
      const std::vector<TraceLine> trace = ReadTrace(Read("out.263.loss"));
      ASSERT_FALSE(trace.empty());
      const std::string out = Read("out.263");
      EXPECT_EQ(out, ExpectedOutput(stream, trace)) << name << " seed " << seed;
      // Every picture start code of the output begins on a byte boundary.
      const std::string out_bits = Bits(out);
      for (uint64_t code : volmar_test::StartCodesBitByBit(out_bits)) {
        // A start code is sixteen zeros and a one, 17 bits in all, and the five bits behind it are
        // zero for a picture. Codes with other values there may begin at any bit. If fewer than
        // five bits are left, the comparison is simply unequal.
        if (out_bits.compare(code + 17, 5, "00000") == 0) {
          EXPECT_EQ(code % 8, 0u) << name;
        }
      }
    }
  }
}

TEST_F(VolmarProgram, TraceLinesDescribeThePacketsWithSendTimesAndAMatchingSummary) {
  const std::string& stream = volmar_test::Encoded(volmar_test::EveryMode()[1]).stream;
  Write("in.263", stream);
  const ProgramResult r = Run({"-m", "gilbert", "-b", "2", "-H", "40", "-t", "trace.csv", "9", "32000",
                               "0.25", "in.263", "out.263"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(Exists("out.263.loss"));
  const std::string text = Read("trace.csv");
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), volmar::LOSS_TRACE_HEADER);
  const std::vector<TraceLine> trace = ReadTrace(text);
  const std::vector<volmar::Packet> packets = volmar_test::PacketsOf(stream);
  ASSERT_EQ(trace.size(), packets.size());
  // Packets go out back to back, so a send time is the bits of everything before it over the rate.
  // With 40 header bytes a first packet of 1000 bits takes 1320 bits, which puts the second at
  // 1320 / 32 = 41.25 ms. Lost packets count too, as they were sent.
  uint64_t sent_bits = 0, lost = 0;
  for (size_t i = 0; i < trace.size(); ++i) {
    const volmar::Packet& p = packets[i];
    EXPECT_EQ(trace[i].index, i);
    EXPECT_EQ(trace[i].first_bit, p.first_bit);
    EXPECT_EQ(trace[i].bits, p.bits);
    EXPECT_EQ(trace[i].starts_with, volmar::PacketStartName(p.start));
    EXPECT_EQ(trace[i].picture, std::to_string(p.picture));
    EXPECT_EQ(trace[i].number, p.number < 0 ? "" : std::to_string(p.number));
    EXPECT_NEAR(trace[i].send_ms, sent_bits / 32.0, 0.001) << i;  // 32 bits per ms, 3 decimals
    sent_bits += p.bits + 40 * 8;
    lost += trace[i].lost;
  }
  char summary[200];
  std::snprintf(summary, sizeof summary, "volmar: %zu packets, %llu lost, loss rate %.4f, ", trace.size(),
                static_cast<unsigned long long>(lost), static_cast<double>(lost) / trace.size());
  // rfind from position 0 finds the text only at the very start; the mean burst after it is left
  // unchecked here.
  EXPECT_EQ(r.err.rfind(summary, 0), 0u) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(VolmarProgram, KeptAndHeaderPacketsAreNeverLostAndLeaveLaterFatesAlone) {
  const std::string header = "container header\n";
  Write("in.263", header + volmar_test::Encoded(volmar_test::EveryMode()[1]).stream);
  // At rate 1 every packet that can be lost is lost, so the output shows just what is exempt.
  ASSERT_EQ(Run({"-m", "loss", "5", "1", "1", "in.263", "all_lost"}).status, 0);
  EXPECT_EQ(Read("all_lost"), header);  // packet 0 only

  ASSERT_EQ(Run({"-m", "loss", "5", "1", "0.4", "in.263", "plain"}).status, 0);
  // Same seed and rate as the plain run, with packets 0 to 19 exempt. The fates from packet 20 on
  // can agree only if the channel advances over kept packets as well; skipping them would shift
  // the later losses.
  ASSERT_EQ(Run({"-m", "loss", "-k", "20", "5", "1", "0.4", "in.263", "kept"}).status, 0);
  const std::vector<TraceLine> plain = ReadTrace(Read("plain.loss"));
  const std::vector<TraceLine> kept = ReadTrace(Read("kept.loss"));
  ASSERT_EQ(plain.size(), kept.size());
  ASSERT_GT(plain.size(), 20u);
  EXPECT_EQ(plain[0].lost, 0);
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i].lost, i < 20 ? 0 : plain[i].lost) << i;
  }
}

// -p keeps whole pictures whatever their packets: a GOB stream's INTRA picture as the
// defaults' one-packet pictures, so modes compare with the same picture protected.
TEST_F(VolmarProgram, KeptPicturesAreNeverLostAndLeaveLaterFatesAlone) {
  Write("in.263", volmar_test::Encoded(volmar_test::EveryMode()[1]).stream);
  ASSERT_EQ(Run({"-m", "loss", "5", "1", "0.4", "in.263", "plain"}).status, 0);
  ASSERT_EQ(Run({"-m", "loss", "-p", "2", "5", "1", "0.4", "in.263", "kept"}).status, 0);
  const std::vector<TraceLine> plain = ReadTrace(Read("plain.loss"));
  const std::vector<TraceLine> kept = ReadTrace(Read("kept.loss"));
  ASSERT_EQ(plain.size(), kept.size());
  int kept_packets = 0;
  for (size_t i = 0; i < kept.size(); ++i) {
    // Packets outside a picture have an empty field, which std::stoi would throw on, so that is
    // tested first. With -p 2, pictures 0 and 1 are kept.
    const bool early = !kept[i].picture.empty() && std::stoi(kept[i].picture) < 2;
    kept_packets += early;
    EXPECT_EQ(kept[i].lost, early ? 0 : plain[i].lost) << i;
  }
  EXPECT_GT(kept_packets, 2);  // more than one packet a picture
}

TEST_F(VolmarProgram, SeedsReproduceAndTheLaunchersRateFormsAreRead) {
  Write("in.263", volmar_test::Encoded(volmar_test::EveryMode()[1]).stream);
  // 10.0e-4, 10e-4 and 0.001 are the same rate, so a and b must agree, while c differs by its seed
  // alone.
  ASSERT_EQ(Run({"7", "24000", "10.0e-4", "in.263", "a"}).status, 0);
  ASSERT_EQ(Run({"7", "24000", "10e-4", "in.263", "b"}).status, 0);
  ASSERT_EQ(Run({"8", "24000", "0.001", "in.263", "c"}).status, 0);
  EXPECT_EQ(Read("a"), Read("b"));
  EXPECT_EQ(Read("a.loss"), Read("b.loss"));
  EXPECT_NE(Read("a.loss"), Read("c.loss"));
  // The launcher's bit rate spin reaches 0 kbit/s: no send times then, the same losses.
  ASSERT_EQ(Run({"7", "0000", "10e-4", "in.263", "d"}).status, 0);
  EXPECT_EQ(Read("d"), Read("a"));
  const std::vector<TraceLine> timed = ReadTrace(Read("a.loss"));
  const std::vector<TraceLine> untimed = ReadTrace(Read("d.loss"));
  ASSERT_EQ(untimed.size(), timed.size());
  EXPECT_GT(timed.back().send_ms, 0.0);
  // A missing send time is an empty field ahead of the last one, so the line of a packet that
  // arrived ends in two commas and a 0.
  EXPECT_NE(Read("d.loss").find(",,0\n"), std::string::npos);
}

TEST_F(VolmarProgram, PatternFilesReplayThroughTheProgram) {
  Write("in.263", volmar_test::Encoded(volmar_test::EveryMode()[1]).stream);
  // White space does not count, so the flags are 0 1 1 0 0. Offset 4 gives packet 0 the last flag;
  // packet 1 wraps to the first, and packets 2 and 3 take the two ones.
  Write("pattern", "0 1 1\n0\t0\n");
  ASSERT_EQ(Run({"-m", "pattern", "-f", "pattern", "-o", "4", "1", "1", "0.5", "in.263", "out"}).status, 0);
  const std::vector<TraceLine> trace = ReadTrace(Read("out.loss"));
  const int expected[] = {0, 0, 1, 1, 0};  // from offset 4: 0, then 0 1 1 0 again
  ASSERT_GT(trace.size(), 10u);
  for (size_t i = 0; i < trace.size(); ++i) EXPECT_EQ(trace[i].lost, expected[i % 5]) << i;
}

TEST_F(VolmarProgram, StandardStreamsAndEmptyInput) {
  const std::string stream = volmar_test::Encoded(volmar_test::EveryMode()[3]).stream;
  Write("in.263", stream);
  ASSERT_EQ(Run({"3", "64000", "1e-3", "in.263", "file"}).status, 0);
  // After the three numbers, -x and -y stand in the places of the files, so they mean the standard
  // streams rather than options. Joined by &&, both runs have to succeed for status 0.
  const ProgramResult r = Shell("$V 3 64000 1e-3 - - < in.263 > piped && $V -t t 3 64000 1e-3 -x -y < in.263 > named");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("piped"), Read("file"));
  EXPECT_EQ(Read("named"), Read("file"));
  EXPECT_EQ(Read("t"), Read("file.loss"));
  // Standard output has no name to derive a trace name from, so without -t no trace is written.
  EXPECT_FALSE(Exists("-.loss"));

  Write("empty", "");
  Write("out", "old contents");
  const ProgramResult empty = Run({"1", "1", "0.5", "empty", "out"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(Read("out"), "");
  EXPECT_EQ(Read("out.loss"), volmar::LOSS_TRACE_HEADER);
  EXPECT_EQ(empty.err, "volmar: 0 packets, 0 lost, loss rate 0.0000, mean burst 0.00 packets\n");

  // Data without a start code is all stream header (4 pieces), which no channel loses: said,
  // not silent.
  Write("plain", std::string(5000, '\x5a'));
  // The byte 0x5a is 01011010, so no more than two zeros ever stand together and no start code can
  // arise. Rate 1 shows that the header is exempt.
  const ProgramResult plain = Run({"-m", "loss", "1", "1", "1", "plain", "out"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(Read("out"), Read("plain"));
  EXPECT_EQ(plain.err, "volmar: no start code in plain: all of it is stream header, never lost\n"
                       "volmar: 4 packets, 0 lost, loss rate 0.0000, mean burst 0.00 packets\n");
}

TEST_F(VolmarProgram, HelpAndWrongArgumentCounts) {
  const ProgramResult help = Run({"-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("Usage: " + kVolmar + " [options] <iseed> <Bitrate> <rate> <Inputfile> <Outputfile>\n", 0), 0u);
  for (const char* option : {"-m MODEL", "-b L", "-f FILE", "-o OFFSET", "-s BYTES", "-H BYTES", "-k N", "-t FILE"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // No arguments, one too few, one too many, and one too few behind an option, which must not
  // count as one of the five.
  const std::vector<std::vector<std::string>> wrong = {
      {}, {"1", "2", "0.1", "in"}, {"1", "2", "0.1", "in", "out", "extra"}, {"-m", "loss", "1", "2", "0.1", "in"}};
  for (const std::vector<std::string>& args : wrong) {
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, help.out);
  }
  EXPECT_FALSE(Exists("out"));
}

TEST_F(VolmarProgram, RefusedNumbersAndOptionsWriteNothing) {
  Write("in", "data");
  Write("pattern", "0110");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<std::string> five = {"1", "64000", "0.1", "in", "out"};
  auto with = [&](std::vector<std::string> options) {
    options.insert(options.end(), five.begin(), five.end());
    return options;
  };
  // 2147483648 is one above the largest 32-bit int and is reported as no number, while -1 can be
  // read and so is out of range. In the last case bursts of mean length 2 end with probability
  // 1/2; even if a loss followed every good packet, the share lost would be 1 / (1 + 1/2) =
  // 0.666667.
  const Case cases[] = {
      {{"10x", "1", "0.1", "in", "out"}, "iseed is not a valid number: '10x'"},
      {{"1", "", "0.1", "in", "out"}, "Bitrate is not a valid number: ''"},
      {{"1", "-1", "0.1", "in", "out"}, "Bitrate is out of range (0..2147483647 bit/s): '-1'"},
      {{"1", "2147483648", "0.1", "in", "out"}, "Bitrate is not a valid number: '2147483648'"},
      {{"1", "1", "nan", "in", "out"}, "rate is not a valid number: 'nan'"},
      {{"1", "1", "1e-3x", "in", "out"}, "rate is not a valid number: '1e-3x'"},
      {{"1", "1", "1.5", "in", "out"}, "rate is out of range (0..1): '1.5'"},
      {{"1", "1", "-0.1", "in", "out"}, "rate is out of range (0..1): '-0.1'"},
      {with({"-s", "0"}), "-s is out of range (1..1048576 bytes): '0'"},
      // A packet is held whole: a payload without bound would hold the whole stream.
      {with({"-s", "2147483647"}), "-s is out of range (1..1048576 bytes): '2147483647'"},
      {with({"-H", "-1"}), "-H is out of range (0..2147483647 bytes): '-1'"},
      {with({"-k", "x"}), "-k is not a valid number: 'x'"},
      {with({"-p", "-1"}), "-p is out of range (0..2147483647 pictures): '-1'"},
      {with({"-m", "pattern", "-f", "pattern", "-o", "-2"}), "-o is out of range (0..2147483647): '-2'"},
      {with({"-m", "gilbert", "-b", "0.5"}), "-b is out of range (1 or more packets, finite): '0.5'"},
      {with({"-m", "gilbert", "-b", "inf"}), "-b is out of range (1 or more packets, finite): 'inf'"},
      {with({"-m", "burst"}), "-m names no channel model (ber, loss, gilbert, pattern): 'burst'"},
      {with({"-x", "1"}), "unknown option: '-x'"},
      {with({"-m", "pattern"}), "-m pattern needs a loss pattern file (-f FILE)"},
      {with({"-f", "pattern"}), "-f and -o go with -m pattern"},
      {with({"-m", "loss", "-b", "2"}), "-b goes with -m gilbert"},
      {{"-m", "gilbert", "-b", "2", "1", "1", "0.9", "in", "out"},
       "-m gilbert with bursts of 2 packets loses at most 0.666667 of the packets, not 0.9"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Run(c.args);
    EXPECT_EQ(r.status, kFailed) << c.message;
    EXPECT_EQ(r.err, c.message + "\n");
    EXPECT_FALSE(Exists("out")) << c.message;
  }
}

TEST_F(VolmarProgram, FilesThatCannotBeReadAreNamedWithTheSystemText) {
  Write("in", "data");
  Write("bad_pattern", "01x1");
  Write("blank_pattern", " \n\t");
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"1", "1", "0.1", "missing", "out"}, "missing: No such file or directory\n"},
      {{"1", "1", "0.1", "in", "no/such/folder"}, "no/such/folder: No such file or directory\n"},
      {{"-t", "no/trace", "1", "1", "0.1", "in", "out"}, "no/trace: No such file or directory\n"},
      {{"1", "1", "0.1", "folder", "out"}, "folder: Is a directory\n"},
      {{"-m", "pattern", "-f", "missing", "1", "1", "0", "in", "out"}, "missing: No such file or directory\n"},
      {{"-m", "pattern", "-f", "bad_pattern", "1", "1", "0", "in", "out"},
       "bad_pattern: not a loss pattern: byte 2 is not 0, 1 or white space\n"},
      {{"-m", "pattern", "-f", "blank_pattern", "1", "1", "0", "in", "out"},
       "blank_pattern: not a loss pattern: no 0 or 1 in it\n"},
      {{"-m", "pattern", "-f", "folder", "1", "1", "0", "in", "out"}, "folder: Is a directory\n"},
      // Without a writer a FIFO would block the run for good.
      {{"-m", "pattern", "-f", "fifo", "1", "1", "0", "in", "out"}, "fifo: not a loss pattern: not a regular file\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Run(c.args);
    EXPECT_EQ(r.status, kFailed) << c.message;
    EXPECT_EQ(r.err, c.message);
  }
  // With descriptor 0 closed, the next file opened would get number 0 and could be taken for
  // standard input; the expected text shows that the closed stream is noticed instead.
  const ProgramResult r = Run({"1", "1", "0.1", "-", "out"}, qorv_test::Stdin::kClosed);
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.err, "standard input: Bad file descriptor\n");
}

TEST_F(VolmarProgram, WriteErrorsAreNeverReportedAsSuccess) {
  Write("in", volmar_test::Encoded(volmar_test::EveryMode()[1]).stream);
  // Writes to /dev/full fail with ENOSPC, and >&- starts the program with standard output closed.
  // Small outputs may sit in a buffer until the last flush, so a failure there has to count too.
  ExpectFailures({{"$V 1 1 0 in /dev/full", "/dev/full: No space left on device\n"},
                  {"$V 1 1 0 in - > /dev/full", "standard output: No space left on device\n"},
                  {"$V 1 1 0 in - >&-", "standard output: Bad file descriptor\n"},
                  {"$V -t /dev/full 1 1 0 in out", "/dev/full: No space left on device\n"},
                  // A trace of many blocks: the cause is kept from the write that failed.
                  {"$V -s 4 -t /dev/full 1 1 0 in out", "/dev/full: No space left on device\n"}},
                 {"in"});
  // A reader that stops early: 10 MB cannot fit in the pipe, so writing must fail.
  const ProgramResult r =
      Shell("head -c 10000000 /dev/urandom > big; { $V 1 1 0 big - 2>err; echo $? >status; } | head -c 1 >/dev/null");
  // This is the status of the last head; the program's own was saved in the file status. A program
  // killed by SIGPIPE would leave 141 there (128 + 13), so 255 with a message shows that the
  // failed write was handled.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Read("status"), "255\n");
  EXPECT_EQ(Read("err"), "standard output: Broken pipe\n");
}

// A run that fails leaves the output and trace of the run before as they were; one that
// succeeds replaces both, and no temporary file stays behind either way.
TEST_F(VolmarProgram, FailedRunsLeaveTheFormerResults) {
  Write("in", volmar_test::Encoded(volmar_test::EveryMode()[1]).stream);
  fs::create_directory(dir_ / "folder");
  const std::vector<std::string> failing = {
      "$V -t no/such/t.loss 1 1 0 in out",  // the trace cannot be opened after the output
      "$V -s 4 -t /dev/full 1 1 0 in out",  // the trace fails while written
      "$V -t out.loss 1 1 0 folder out",    // the input cannot be read
  };
  for (const std::string& line : failing) {
    Write("out", "old stream");
    Write("out.loss", "old trace");
    EXPECT_EQ(Shell(line).status, kFailed) << line;
    EXPECT_EQ(Read("out"), "old stream") << line;
    EXPECT_EQ(Read("out.loss"), "old trace") << line;
  }
  ASSERT_EQ(Run({"1", "1", "0", "in", "out"}).status, 0);
  // Nothing is lost at rate 0, and the copy can match only because the stream's pictures need no
  // padding to be byte-aligned.
  EXPECT_EQ(Read("out"), Read("in"));
  EXPECT_EQ(Read("out.loss").rfind(volmar::LOSS_TRACE_HEADER, 0), 0u);
  // The prefix .out also covers names that begin with .out.loss, while the results themselves have
  // no leading dot.
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_.path()))
    EXPECT_NE(entry.path().filename().string().rfind(".out", 0), 0u) << entry.path();
}

TEST_F(VolmarProgram, RefusesToOverwriteAnyOfItsInputs) {
  Write("in", "precious data");
  Write("pattern", "0110");
  // The second line appends with >> because > would empty the input in the shell before the
  // program starts. Neither stream has a name there, so the file itself must be recognised. In the
  // last line new does not exist yet, so the link has to be resolved without a file to compare.
  ExpectFailures({{"$V 1 1 0.1 in in", "in: output is the input file\n"},
                  {"$V 1 1 0.1 - - < in >> in", "standard output: output is the input file\n"},
                  {"$V -t in 1 1 0.1 in out", "in: loss trace is the input file\n"},
                  {"$V -m pattern -f pattern 1 1 0.1 in pattern", "pattern: output is the loss pattern file\n"},
                  {"$V -m pattern -f pattern -t pattern 1 1 0.1 in out",
                   "pattern: loss trace is the loss pattern file\n"},
                  {"$V -t out 1 1 0.1 in out", "out: loss trace is the output file\n"},
                  // A link to the output's name, which is not there until the run has succeeded.
                  {"ln -sf new link && $V -t link 1 1 0.1 in new", "link: loss trace is the output file\n"}},
                 {"in", "pattern"});
  EXPECT_FALSE(Exists("new"));
}

}  // namespace
