// The job lines of a small grid, word for word: what `qorvlab run` executes and `qorvlab jobs`
// writes.
#include <gtest/gtest.h>

#include <cstdio>

#include "lab/runner/job_list.h"
#include "lab/runner/shell_words.h"

namespace {

using qorvlab::Generator;

// One sequence with three encodes: "gob" has a single point that sets nothing, "rd" has one with
// quantizer 6 and one with bit rate 20000, where 0 means not set. The apostrophe in the path puts
// the shell quoting to work.
qorvlab::Study SmallGrid() {
  qorvlab::Study study;
  study.sequences = {{"tiny", "/data/it's.sqcif", 1, 0, 8}};
  study.modes = {{"gob", {"-g", "1"}, {{}}}, {"rd", {}, {{6, 0}, {0, 20000}}}};
  study.channels = {{"ber", Generator::kZekra, {}, {1e-4}, 64000},
                    {"loss", Generator::kVolmar, {"-m", "loss"}, {0.1}, 32000},
                    {"aim", Generator::kCustom, {"000010", "0", "0"}, {500}, 64000}};
  study.seeds = {7, 8};
  study.output = "/out";
  return study;
}

TEST(JobList, SmallGridGivesTheseLines) {
  const qorvlab::JobList jobs = qorvlab::BuildJobList(SmallGrid(), qorvlab::ProgramsIn("/kit/bin"));
  ASSERT_EQ(jobs.encodes.size(), 3u);
  // Three encodes, three channels with one rate each, and two seeds give 18 trials. Seeds vary
  // fastest, then channels, then encodes: index 3 is the second channel with seed 8, and index 6
  // opens the second encode.
  ASSERT_EQ(jobs.trials.size(), 3u * 3u * 2u);
  // Inside single quotes the shell has no escape, so an apostrophe closes the quotes, follows as
  // \' and opens them again.
  const std::string qorv = "'/kit/bin/qorv' '-i' '/data/it'\\''s.sqcif' '-x' '1' '-a' '0' '-b' '8'";
  EXPECT_EQ(jobs.encodes[0].command,
            "'/kit/bin/qorvlab' 'encode' '/out/streams/tiny.gob.263' '/kit/bin/qorvdec' '--' " + qorv + " '-g' '1'");
  // A quantizer goes into both -q and -I, while a bit rate adds -r alone; the file name carries q6
  // or r20000 so that points of one mode do not collide.
  EXPECT_EQ(jobs.encodes[1].command,
            "'/kit/bin/qorvlab' 'encode' '/out/streams/tiny.rd.q6.263' '/kit/bin/qorvdec' '--' " + qorv +
                " '-q' '6' '-I' '6'");
  EXPECT_EQ(jobs.encodes[2].command,
            "'/kit/bin/qorvlab' 'encode' '/out/streams/tiny.rd.r20000.263' '/kit/bin/qorvdec' '--' " + qorv +
                " '-r' '20000'");
  EXPECT_EQ(jobs.encodes[2].result, "/out/streams/tiny.rd.r20000.263.result");

  // Each trial line carries a digest of its encode's command, which ties the trial to the exact
  // stream it was made for.
  const std::string digest = qorvlab::TextDigest(jobs.encodes[0].command);
  const std::string head = "'/kit/bin/qorvlab' 'trial' ";
  const std::string stream = " '/out/streams/tiny.gob.263' '" + digest + "' '/kit/bin/qorvdec' ";
  EXPECT_EQ(jobs.trials[0].command, head + "'/out/trials/tiny.gob.ber.0.0001.s7.result'" + stream +
                                        "'zekra' '--' '/kit/bin/zekra' '7' '64000' '0.0001' '{in}' '{out}'");
  // The words in braces stay as literal placeholders in the job line. The channel's own options
  // come before the seed, bit rate and rate.
  EXPECT_EQ(jobs.trials[3].command, head + "'/out/trials/tiny.gob.loss.0.1.s8.result'" + stream +
                                        "'volmar' '--' '/kit/bin/volmar' '-m' 'loss' '-t' '{loss}' '8' '32000' "
                                        "'0.1' '{in}' '{out}'");
  // A custom channel has no {in}: it runs the encoder again with the mode's arguments, followed by
  // the channel's options, the seed and the rate, and writes to {out}.
  EXPECT_EQ(jobs.trials[4].command, head + "'/out/trials/tiny.gob.aim.500.s7.result'" + stream + "'custom' '--' " +
                                        qorv + " '-g' '1' '-1' '000010' '0' '0' '7' '500' '-B' '{out}'");
  EXPECT_EQ(jobs.trials[6].encode, 1u);
  EXPECT_EQ(jobs.trials[6].result, "/out/trials/tiny.rd.q6.ber.0.0001.s7.result");
}

// A changed encode changes the lines of its trials, so that resuming redoes them.
TEST(JobList, TrialLinesFollowTheirEncode) {
  // Only the first mode changes. The result path of its trial stays the same, so the old file
  // would still be found there; the differing command is what marks it as out of date. Trial 6
  // belongs to the other mode and keeps its line.
  qorvlab::Study study = SmallGrid();
  const qorvlab::JobList before = qorvlab::BuildJobList(study, qorvlab::ProgramsIn("/kit/bin"));
  study.modes[0].arguments = {"-g", "2"};
  const qorvlab::JobList after = qorvlab::BuildJobList(study, qorvlab::ProgramsIn("/kit/bin"));
  EXPECT_NE(before.trials[0].command, after.trials[0].command);
  EXPECT_EQ(before.trials[0].result, after.trials[0].result);
  EXPECT_EQ(before.trials[6].command, after.trials[6].command);
}

TEST(ShellWords, QuotedWordsReadBackThroughTheShell) {
  const std::vector<std::string> words = {"it's", "$(echo no)", "", "a b;c", "`x` \\ \"q\" *"};
  // The shell's printf reuses its format for each argument, so every word comes back in its own
  // brackets and the empty one shows as <>.
  FILE* shell = popen(("printf '<%s>' " + qorvlab::CommandLine(words)).c_str(), "r");
  ASSERT_TRUE(shell);
  std::string printed;
  for (int c = fgetc(shell); c != EOF; c = fgetc(shell)) printed += static_cast<char>(c);
  EXPECT_EQ(pclose(shell), 0);
  EXPECT_EQ(printed, "<it's><$(echo no)><><a b;c><`x` \\ \"q\" *>");
  // Runs of blanks, tabs and line breaks count as one separator, and those at the ends give no
  // empty words.
  EXPECT_EQ(qorvlab::SplitWords("  -9 5\t-C \n"), (std::vector<std::string>{"-9", "5", "-C"}));
}

}  // namespace
