// The study file reader: what a good file gives, and each refusal with its line and key.
#include <gtest/gtest.h>

#include <string>

#include "lab/runner/study_reader.h"
#include "support/program_run.h"

namespace {

using qorv_test::ScratchDir;

// A study file that reads; the refusal cases change one line of it.
std::string GoodStudy() {
  return "seeds = [3, 5]\n"                       // 1
         "[[sequence]]\n"                         // 2
         "name = \"tiny\"\n"                      // 3
         "file = \"seq.sqcif\"\n"                 // 4
         "format = \"sqcif\"\n"                   // 5
         "last = 8\n"                             // 6
         "[[mode]]\n"                             // 7
         "name = \"gob\"\n"                       // 8
         "qorv = [\"-g\", \"1\"]\n"               // 9
         "quantizers = [8, 12]\n"                 // 10
         "[[channel]]\n"                          // 11
         "name = \"ber\"\n"                       // 12
         "generator = \"zekra\"\n"                // 13
         "rates = [1e-4, 0.001]\n"                // 14
         "[[channel]]\n"                          // 15
         "name = \"loss\"\n"                      // 16
         "generator = \"volmar\"\n"               // 17
         "options = \"-m loss  -k 9\"\n"          // 18
         "rates = [0.1]\n"                        // 19
         "bitrate = 32000\n";                     // 20
}

// Changes the first match only, and works on its own copy of the text. When `from` is not in the
// text the check fails and replace() then throws std::out_of_range, so a case that no longer fits
// GoodStudy() cannot pass unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

class StudyReaderTest : public ::testing::Test {
 protected:
  // The sequence has to exist, or the reader refuses its `file` key. The one byte is what makes
  // the stamp in ReadsEveryPart start with "1:".
  void SetUp() override { std::ofstream(scratch_ / "seq.sqcif") << "x"; }
  // The text is handed over directly and s.toml is not written. Its path still matters: relative
  // file names are resolved against its folder, messages start with it, and the default output
  // folder takes its stem.
  qorvlab::Study Read(const std::string& text) { return qorvlab::ReadStudyText(text, scratch_ / "s.toml"); }
  ScratchDir scratch_;
};

TEST_F(StudyReaderTest, ReadsEveryPart) {
  const qorvlab::Study study = Read(GoodStudy());
  ASSERT_EQ(study.sequences.size(), 1u);
  EXPECT_EQ(study.sequences[0].file, scratch_.path() / "seq.sqcif");
  EXPECT_EQ(study.sequences[0].format, 1);
  // The study gives no `first`, so this is the default.
  EXPECT_EQ(study.sequences[0].first, 0);
  EXPECT_EQ(study.sequences[0].last, 8);
  EXPECT_EQ(study.sequences[0].stamp.substr(0, 2), "1:");  // the size, then the time
  ASSERT_EQ(study.modes.size(), 1u);
  EXPECT_EQ(study.modes[0].arguments, (std::vector<std::string>{"-g", "1"}));
  ASSERT_EQ(study.modes[0].points.size(), 2u);
  // One point for each quantizer, in the order of the list: 8, then 12.
  EXPECT_EQ(study.modes[0].points[1].quantizer, 12);
  ASSERT_EQ(study.channels.size(), 2u);
  EXPECT_EQ(study.channels[0].rates, (std::vector<double>{1e-4, 1e-3}));
  // The ber channel sets no bitrate and gets the default; the loss channel's own value is checked
  // below.
  EXPECT_EQ(study.channels[0].bitrate, 64000);
  // The options string is split at blanks, and the double blank before -k makes no empty word.
  EXPECT_EQ(study.channels[1].options, (std::vector<std::string>{"-m", "loss", "-k", "9"}));
  EXPECT_EQ(study.channels[1].bitrate, 32000);
  EXPECT_EQ(study.seeds, (std::vector<int>{3, 5}));
  EXPECT_EQ(study.output.filename(), "s-results");
  // Without a `reference` key the first mode is the reference, held as an index into the modes.
  EXPECT_EQ(study.reference, 0u);
  // Only the first [[channel]] is replaced, so dp5 lands after gob and before both channels: it is
  // mode 1, the index expected next.
  const std::string two_modes = Replaced(GoodStudy(), "[[channel]]", "[[mode]]\nname = \"dp5\"\n[[channel]]");
  EXPECT_EQ(Read("reference = \"dp5\"\n" + two_modes).reference, 1u);
  // The range form includes both ends and may start below 0: -1 to 2 gives four seeds.
  EXPECT_EQ(Read(Replaced(GoodStudy(), "seeds = [3, 5]", "seeds = { first = -1, last = 2 }")).seeds,
            (std::vector<int>{-1, 0, 1, 2}));
}

struct Refusal {
  const char* from;
  const char* to;
  // Compared as a prefix, so a case may stop before the end of the reader's wording.
  const char* message;  // after "FILE:"
};

TEST_F(StudyReaderTest, RefusesWithLineAndKey) {
  const Refusal cases[] = {
      {"last = 8\n", "last = 8\nlats = 9\n", "7: key `lats` (sequence 1): unknown key"},
      {"seeds = [3, 5]\n", "seeds = [3, 5]\ncolour = 1\n", "2: key `colour`: unknown key"},
      {"last = 8", "last = \"8\"", "6: key `last` (sequence 1): expected an integer, found a string"},
      {"last = 8", "first = 9\nlast = 8", "7: key `last` (sequence 1): comes before first (9)"},
      {"last = 8\n", "", "2: key `last` (sequence 1): missing"},
      {"format = \"sqcif\"", "format = \"vga\"", "5: key `format` (sequence 1): `vga` is not sqcif"},
      {"file = \"seq.sqcif\"", "file = \"none.yuv\"", "4: key `file` (sequence 1): no such file"},
      {"name = \"tiny\"", "name = \"a b\"", "3: key `name` (sequence 1): `a b` may hold only"},
      {"qorv = [\"-g\", \"1\"]", "qorv = [\"-g\", 1]", "9: key `qorv` (mode 1): expected an array of strings, found an integer"},
      {"qorv = [\"-g\", \"1\"]", "qorv = 5", "9: key `qorv` (mode 1): expected a string or an array of strings"},
      {"qorv = [\"-g\", \"1\"]", "qorv = \"-B {out}\"", "9: key `qorv` (mode 1): the word {out} is reserved"},
      {"quantizers = [8, 12]", "quantizers = [8, 40]", "10: key `quantizers` (mode 1): 40 is outside 1..31"},
      {"quantizers = [8, 12]", "quantizers = []", "10: key `quantizers` (mode 1): the list is empty"},
      {"quantizers = [8, 12]", "quantizers = [8]\nbitrates = [1000]", "11: key `bitrates` (mode 1): a mode takes"},
      {"generator = \"zekra\"", "generator = \"zap\"", "13: key `generator` (channel 1): `zap` is not zekra"},
      {"generator = \"zekra\"", "generator = \"zekra\"\noptions = \"-x\"", "14: key `options` (channel 1): zekra takes no"},
      {"rates = [1e-4, 0.001]", "rates = [1e-4, \"a\"]", "14: key `rates` (channel 1): expected a number, found a string"},
      {"rates = [1e-4, 0.001]", "rates = [1e-4, -1.0]", "14: key `rates` (channel 1): a rate below 0"},
      {"name = \"loss\"", "name = \"ber\"", "15: key `name` (channel 2): `ber` is used twice (also channel 1)"},
      {"name = \"loss\"", "name = \"BER\"",
       "15: key `name` (channel 2): `BER` and `ber` (channel 1) differ only in case and would name one file"},
      {"seeds = [3, 5]", "seeds = [3, 5]\ntime_limit = 0", "2: key `time_limit`: 0 is outside 1..1000000"},
      {"name = \"loss\"", "name = \"clean\"", "16: key `name` (channel 2): `clean` names the undamaged runs"},
      {"seeds = [3, 5]", "seeds = [3, 3]", "1: key `seeds`: the seed 3 is given twice"},
      {"seeds = [3, 5]", "seeds = 3", "1: key `seeds`: expected an array or a table"},
      {"seeds = [3, 5]", "seeds = { first = 5, last = 3 }", "1: key `last` (seeds): comes before first"},
      {"seeds = [3, 5]", "seeds = { first = 5, end = 3 }", "1: key `last` (seeds): missing"},
      {"seeds = [3, 5]", "seedz = [3, 5]", "1: key `seeds`: missing (`seedz` on line 1 is no key: a misspelling?)"},
      {"seeds = [3, 5]", "seeds = { first = 5, lsat = 3 }", "1: key `last` (seeds): missing (`lsat` on line 1"},
      {"seeds = [3, 5]", "seeds = [3, 5]\noutput = 4", "2: key `output`: expected a string, found an integer"},
      {"seeds = [3, 5]", "seeds = [3, 5]\nplot = { trial = { mode = \"none\" } }",
       "1: key `mode`: (plot.trial) the study has no mode `none`"},
      {"seeds = [3, 5]", "seeds = [3, 5]\nreference = \"none\"", "2: key `reference`: the study has no mode `none`"},
      {"seeds = [3, 5]", "seeds = [3, 5]\nreference = 1", "2: key `reference`: expected a string, found an integer"},
      {"seeds = [3, 5]", "seeds = [3, 5\n", "3: Error while parsing array"},  // where toml++ notices
  };
  for (const Refusal& refusal : cases) {
    SCOPED_TRACE(refusal.to);
    try {
      // Has to throw: the next line is reached only when the changed study was accepted. An
      // exception of another type is not caught below and ends the test with the remaining cases
      // unchecked.
      Read(Replaced(GoodStudy(), refusal.from, refusal.to));
      ADD_FAILURE() << "read without a refusal";
    } catch (const qorvlab::StudyError& error) {
      const std::string expected = (scratch_.path() / "s.toml").string() + ":" + refusal.message;
      // substr() stops at the end of a shorter message, so one that is cut off compares unequal
      // instead of throwing.
      EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected) << error.what();
    }
  }
}

// Each job is held as its command line: the counts are bounded, in the list form of the seeds
// as in the range form, and over the whole study.
TEST_F(StudyReaderTest, RefusesStudiesTooLargeToHold) {
  // 0 to 100000 is 100001 seeds, one more than the list may hold.
  std::string seeds = "seeds = [0";
  for (int seed = 1; seed <= 100000; ++seed) seeds += "," + std::to_string(seed);
  // The second case has exactly 100000 seeds, which passes the bound on seeds, and fails on the
  // product: 1 sequence x 2 quantizers x 3 rates (two of ber, one of loss) x 100000 = 600000
  // trials. Changing the quantizers or rates in GoodStudy() changes that number.
  const std::pair<std::string, std::string> cases[] = {
      {seeds + "]", "1: key `seeds`: more than 100000 seeds"},
      {"seeds = { first = 1, last = 100000 }", "1: key `seeds`: the study makes 600000 trials, more than 200000"},
  };
  for (const auto& [to, message] : cases) {
    try {
      Read(Replaced(GoodStudy(), "seeds = [3, 5]", to));
      // The message names the case here, as the replaced text of the first one is over half a
      // million characters long.
      ADD_FAILURE() << "read without a refusal: " << message;
    } catch (const qorvlab::StudyError& error) {
      const std::string expected = (scratch_.path() / "s.toml").string() + ":" + message;
      EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected) << error.what();
    }
  }
}

}  // namespace
