// The job lines of a small grid, word for word: what `qorvlab run` executes and `qorvlab jobs`
// writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "lab/runner/job_list.h"
#include "lab/runner/shell_words.h"
#include "support/program_run.h"

namespace {

using qorvlab::Generator;

// One sequence, two modes with three coding points between them, three channels of one rate and
// two seeds: 3 encodes and 3 * 3 * 2 = 18 trials. The apostrophe in the file name puts the shell
// quoting to the test.
qorvlab::Study SmallGrid() {
  qorvlab::Study study;
  study.sequences = {{"tiny", "/data/it's.sqcif", 1, 0, 8, "9:1.5"}};
  // A point without values gives the file stream.263; {6, 0} gives q6.263 and {0, 20000} gives
  // r20000.263.
  study.modes = {{"gob", {"-g", "1"}, {{}}}, {"rd", {}, {{6, 0}, {0, 20000}}}};
  study.channels = {{"ber", Generator::kZekra, {}, {1e-4}, 64000},
                    {"loss", Generator::kVolmar, {"-m", "loss"}, {0.1}, 32000},
                    {"aim", Generator::kCustom, {"000010", "0", "0"}, {500}, 64000}};
  study.seeds = {7, 8};
  study.output = "/out";
  return study;
}

TEST(JobList, SmallGridGivesTheseLines) {
  const qorvlab::JobList jobs = qorvlab::BuildJobList(SmallGrid(), "programs");
  ASSERT_EQ(jobs.encodes.size(), 3u);
  // Trials run by encode, then channel, then seed, six to an encode. So index 3 is the first
  // encode with the second channel and seed 8, and index 6 is the second encode with the first
  // channel and seed 7.
  ASSERT_EQ(jobs.trials.size(), 3u * 3u * 2u);
  // The sequence's stamp and the programs' stamp are digested together, so a change in either one
  // changes the encode lines.
  const std::string stamp = qorvlab::TextDigest("9:1.5,programs");
  // A single quote cannot stand inside single quotes: the word is closed, an escaped quote follows
  // and the word opens again.
  const std::string qorv = "'qorv' '-i' 'sequences/tiny/it'\\''s.sqcif' '-x' '1' '-a' '0' '-b' '8'";
  const std::string head = "'qorvlab' 'encode' ";
  const std::string tail = " 'qorvdec' '" + stamp + "' '--' " + qorv;
  EXPECT_EQ(jobs.encodes[0].command, head + "'streams/tiny/gob/stream.263'" + tail + " '-g' '1'");
  EXPECT_EQ(jobs.encodes[1].command, head + "'streams/tiny/rd/q6.263'" + tail + " '-q' '6' '-I' '6'");
  EXPECT_EQ(jobs.encodes[2].command, head + "'streams/tiny/rd/r20000.263'" + tail + " '-r' '20000'");
  // Commands name their files relative to the output folder, while the stream and result members
  // carry the full path.
  EXPECT_EQ(jobs.encodes[2].stream, "/out/streams/tiny/rd/r20000.263");
  EXPECT_EQ(jobs.encodes[2].result, "/out/streams/tiny/rd/r20000.263.result");

  // Each trial line holds the digest of its encode's command, which is how a change to an encode
  // reaches its trials.
  const std::string digest = qorvlab::TextDigest(jobs.encodes[0].command);
  const std::string trial = "'qorvlab' 'trial' ";
  const std::string stream = " 'streams/tiny/gob/stream.263' '" + digest + "' 'qorvdec' ";
  EXPECT_EQ(jobs.trials[0].command, trial + "'trials/tiny/gob/stream/ber/0.0001/s7.result'" + stream +
                                        "'zekra' '--' 'zekra' '7' '64000' '0.0001' '{in}' '{out}'");
  EXPECT_EQ(jobs.trials[3].command, trial + "'trials/tiny/gob/stream/loss/0.1/s8.result'" + stream +
                                        "'volmar' '--' 'volmar' '-m' 'loss' '-t' '{loss}' '8' '32000' "
                                        "'0.1' '{in}' '{out}'");
  // A custom channel has no separate generator: the line repeats the encoder's command with the
  // mode's arguments, then adds the channel's words, the seed and the rate. It takes no {in}.
  EXPECT_EQ(jobs.trials[4].command, trial + "'trials/tiny/gob/stream/aim/500/s7.result'" + stream + "'custom' '--' " +
                                        qorv + " '-g' '1' '-1' '000010' '0' '0' '7' '500' '-B' '{out}'");
  EXPECT_EQ(jobs.trials[6].encode, 1u);
  EXPECT_EQ(jobs.trials[6].result, "/out/trials/tiny/rd/q6/ber/0.0001/s7.result");
}

// A changed encode, sequence or program changes the lines of the trials that depend on it, so
// that resuming redoes them; the other lines stay.
TEST(JobList, LinesFollowWhatTheyRead) {
  const qorvlab::Study study = SmallGrid();
  const qorvlab::JobList before = qorvlab::BuildJobList(study, "programs");
  qorvlab::Study mode_changed = study, sequence_changed = study;
  mode_changed.modes[0].arguments = {"-g", "2"};
  sequence_changed.sequences[0].stamp = "9:2.5";
  const qorvlab::JobList after_mode = qorvlab::BuildJobList(mode_changed, "programs");
  EXPECT_NE(before.trials[0].command, after_mode.trials[0].command);
  // The result keeps its path although the command differs, so the path alone cannot tell an
  // outdated result from a current one.
  EXPECT_EQ(before.trials[0].result, after_mode.trials[0].result);
  // Trial 6 belongs to the other mode, whose encode did not change.
  EXPECT_EQ(before.trials[6].command, after_mode.trials[6].command);
  for (const qorvlab::JobList& after :
       {qorvlab::BuildJobList(sequence_changed, "programs"), qorvlab::BuildJobList(study, "rebuilt")}) {
    for (std::size_t e = 0; e < before.encodes.size(); ++e) EXPECT_NE(before.encodes[e].command, after.encodes[e].command);
    for (std::size_t t = 0; t < before.trials.size(); ++t) EXPECT_NE(before.trials[t].command, after.trials[t].command);
  }
}

// Names that hold the separator of the old file names (`v.x` + `y`, `v` + `x.y`), points and
// rates that read alike: every job keeps a file of its own.
TEST(JobList, NoTwoJobsShareAFile) {
  qorvlab::Study study;
  study.sequences = {{"v.x", "/data/a.qcif", 2, 0, 8, "1:1"}, {"v", "/data/b.qcif", 2, 0, 8, "1:1"}};
  // Joined by points, sequence v.x with mode y and sequence v with mode x.y both give v.x.y;
  // likewise mode x at q6 and mode x.q6. In six digits 0.1000001 also reads as 0.1.
  study.modes = {{"y", {}, {{}}}, {"x.y", {}, {{}}}, {"x", {}, {{0, 0}, {6, 0}}}, {"x.q6", {}, {{}}}};
  study.channels = {{"ber", Generator::kZekra, {}, {0.1, 0.1000001, 1e-7, 1.0000001e-7}, 64000},
                    {"ber.0.1", Generator::kZekra, {}, {0.1}, 64000}};
  study.seeds = {1, -1};
  study.output = "/out";
  const qorvlab::JobList jobs = qorvlab::BuildJobList(study, "p");
  // Streams and results share one set, so a clash between the two kinds is caught as well; insert
  // reports false for a path already there.
  std::set<std::string> files;
  for (const qorvlab::EncodeJob& encode : jobs.encodes) EXPECT_TRUE(files.insert(encode.stream.string()).second) << encode.stream;
  for (const qorvlab::TrialJob& trial : jobs.trials) EXPECT_TRUE(files.insert(trial.result.string()).second) << trial.result;
  // Two seeds to a rate: trials 0 and 1 have rate 0.1, trials 2 and 3 have 0.1000001, and the odd
  // ones have seed -1.
  EXPECT_EQ(jobs.trials[3].result, "/out/trials/v.x/y/stream/ber/0.1000001/s-1.result");
  // The generator gets the rate with all its digits.
  EXPECT_NE(jobs.trials[2].command.find(" '0.1000001' '{in}'"), std::string::npos) << jobs.trials[2].command;
}

TEST(ShellWords, QuotedWordsReadBackThroughTheShell) {
  const std::vector<std::string> words = {"it's", "$(echo no)", "", "a b;c", "`x` \\ \"q\" *"};
  // The shell's printf repeats its format for each argument, so the brackets show where every word
  // begins and ends, and the empty word still prints as <>.
  FILE* shell = popen(("printf '<%s>' " + qorvlab::CommandLine(words)).c_str(), "r");
  ASSERT_TRUE(shell);
  std::string printed;
  for (int c = fgetc(shell); c != EOF; c = fgetc(shell)) printed += static_cast<char>(c);
  EXPECT_EQ(pclose(shell), 0);
  EXPECT_EQ(printed, "<it's><$(echo no)><><a b;c><`x` \\ \"q\" *>");
  // Runs of blanks, tabs and line breaks count as one separator, and those at the ends yield no
  // empty words.
  EXPECT_EQ(qorvlab::SplitWords("  -9 5\t-C \n"), (std::vector<std::string>{"-9", "5", "-C"}));
}

TEST(ShellWords, NumbersKeepTheDigitsThatTellThemApart) {
  const std::pair<double, const char*> cases[] = {
      {1e-4, "0.0001"}, {0.001, "0.001"}, {0.1, "0.1"}, {0.25, "0.25"}, {500, "500"},
      {0.1000001, "0.1000001"}, {1.0000001e-7, "1.0000001e-07"}, {0.1 + 0.2, "0.30000000000000004"}};
  // 0.1 stays short, though 17 digits would print it as 0.10000000000000001, while 0.1 + 0.2 needs
  // all 17 to differ from 0.3.
  for (const auto& [value, text] : cases) EXPECT_EQ(qorvlab::NumberText(value), text);
}

// The programs' stamp follows their bytes, not their times.
TEST(JobList, ProgramsStampFollowsTheirContents) {
  qorv_test::ScratchDir folder;
  // Each file holds just its own name, as the stamp reads bytes and runs nothing. The temporary
  // streams close at the end of their statement, so the contents are written out before the stamp
  // is taken.
  for (const char* name : {"qorvlab", "qorv", "qorvdec", "zekra", "volmar"}) std::ofstream(folder / name) << name;
  const std::string first = qorvlab::ProgramsStamp(folder.path());
  // The same bytes written again: the file's time may move, but the stamp must not.
  std::ofstream(folder / "zekra") << "zekra";
  EXPECT_EQ(qorvlab::ProgramsStamp(folder.path()), first);
  std::ofstream(folder / "zekra") << "zekra 2";
  EXPECT_NE(qorvlab::ProgramsStamp(folder.path()), first);
}

}  // namespace
