// The study's tables from result values set by hand: the achieved channel and its marks, the
// paired differences against the reference mode, and the plots drawn from them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "lab/runner/channel_model.h"
#include "lab/runner/study_plots.h"
#include "lab/runner/study_reader.h"
#include "lab/runner/study_tables.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using qorv_test::ReadWholeFile;
using qorv_test::ScratchDir;

class StudyTablesTest : public ::testing::Test {
 protected:
  // Reads the study and gives every job an empty result, to be filled by the test.
  void Load(const std::string& text) {
    std::ofstream(scratch_ / "seq.qcif") << "x";
    study_ = qorvlab::ReadStudyText(text + "[[sequence]]\nname = \"clip\"\nfile = \"seq.qcif\"\nlast = 9\n",
                                    scratch_ / "s.toml");
    jobs_ = qorvlab::BuildJobList(study_, "programs");
    for (std::size_t e = 0; e < jobs_.encodes.size(); ++e) {
      qorvlab::EncodeOutcome encode{};
      encode.bitrate_kbps = 64;
      encode.psnr_y = 35;
      encode.ssim_y = 0.9;
      results_.encodes.push_back(encode);
    }
    results_.trials.assign(jobs_.trials.size(), std::nullopt);
  }
  // The trial of encode e, channel c (its first rate) and seed k.
  std::optional<qorvlab::TrialOutcome>& Trial(std::size_t e, std::size_t c, std::size_t k) {
    for (std::size_t t = 0; t < jobs_.trials.size(); ++t) {
      const qorvlab::TrialJob& trial = jobs_.trials[t];
      if (trial.encode == e && trial.channel == c && trial.rate == 0 && trial.seed == k) return results_.trials[t];
    }
    throw std::logic_error("no such trial");
  }
  static qorvlab::TrialOutcome Outcome(double psnr, double ssim, double events = NAN, double units = NAN) {
    qorvlab::TrialOutcome trial{};
    trial.achieved_rate = units > 0 ? events / units : NAN;
    trial.psnr_y = psnr;
    trial.ssim_y = ssim;
    trial.channel_events = events;
    trial.channel_units = units;
    return trial;
  }
  void SetTrial(std::size_t e, std::size_t c, std::size_t k, double psnr, double ssim, double events = NAN,
                double units = NAN) {
    Trial(e, c, k) = Outcome(psnr, ssim, events, units);
  }
  ScratchDir scratch_;
  qorvlab::Study study_;
  qorvlab::JobList jobs_;
  qorvlab::StudyResults results_;
};

// Each channel is one case: its events over three seeds against its nominal rate.
TEST_F(StudyTablesTest, AchievedChannelMarksFewEventsAndAnOffRate) {
  const struct {
    const char* name;
    const char* generator;
    const char* options;
    double units;          // per trial: bits or packets
    double events[3];      // per seed
    bool few, off;
  } cases[] = {
      {"ber-as-set", "zekra", "", 100000, {100, 95, 105}, false, false},
      {"ber-high", "zekra", "", 100000, {150, 150, 150}, false, true},     // 450 against 266..334
      // One packet per picture: one loss in 111 packets, below the range 2..10 and too few.
      {"loss-one", "volmar", "-m loss", 37, {1, 0, 0}, true, true},
      {"loss-few", "volmar", "-m loss", 100, {5, 5, 5}, true, false},     // 15, as expected, but few
      {"loss-high", "volmar", "-m loss", 1000, {60, 60, 60}, false, true},  // 180 against 127..174
      // The same counts from bursts of 3: the count varies 4.7 times as much, 180 is in range.
      {"gilbert", "volmar", "-m gilbert -b 3", 1000, {60, 60, 60}, false, false},
      // 25 packets lost, but in bursts: about 25 / 4.7 independent events, too few.
      {"gilbert-few", "volmar", "-m gilbert -b 3", 300, {10, 8, 7}, true, false},
      {"pattern", "volmar", "-m pattern -f p.txt", 1000, {0, 0, 0}, true, false},  // no nominal share
      {"uncounted", "zekra", "", NAN, {NAN, NAN, NAN}, false, false},  // results from before the counts
  };
  // One point for every mode: the text tables name it once, not in every row.
  std::string text = "seeds = [1, 2, 3]\n[[mode]]\nname = \"plain\"\nbitrates = [48000]\n";
  for (const auto& c : cases) {
    text += std::string("[[channel]]\nname = \"") + c.name + "\"\ngenerator = \"" + c.generator + "\"\n" +
            (*c.options ? std::string("options = \"") + c.options + "\"\n" : "") + "rates = [" +
            (std::string(c.generator) == "zekra" ? "1e-3" : "0.05") + "]\n";
  }
  Load(text);
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    for (std::size_t k = 0; k < 3; ++k) SetTrial(0, c, k, 30, 0.8, cases[c].events[k], cases[c].units);
  }
  const std::vector<qorvlab::SummaryCell> cells = qorvlab::SummaryCells(study_, jobs_, results_);
  ASSERT_EQ(cells.size(), 1 + std::size(cases));
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    SCOPED_TRACE(cases[c].name);
    const qorvlab::AchievedChannel& achieved = cells[1 + c].achieved;
    EXPECT_EQ(achieved.few_events, cases[c].few);
    EXPECT_EQ(achieved.off_nominal, cases[c].off);
    if (!std::isnan(cases[c].units)) {
      EXPECT_DOUBLE_EQ(achieved.events, cases[c].events[0] + cases[c].events[1] + cases[c].events[2]);
      EXPECT_DOUBLE_EQ(achieved.units, 3 * cases[c].units);
    }
  }
  EXPECT_FALSE(cells[0].achieved.few_events);  // the clean run has no channel

  const std::string summary = qorvlab::SummaryText(study_, jobs_, cells);
  EXPECT_EQ(summary.substr(0, 23), "Every mode at r48000.\nP") << summary;
  EXPECT_NE(summary.find("\nF: fewer than 20 events over all seeds"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\nR: the achieved share lies outside the 95 % range"), std::string::npos) << summary;
  const std::size_t row = summary.find("clip      plain  loss-one 0.05 ");
  ASSERT_NE(row, std::string::npos) << summary;
  EXPECT_EQ(summary.substr(summary.find('\n', row) - 5, 5), "1  FR");
  const std::string csv = qorvlab::SummaryCsv(study_, jobs_, cells);
  EXPECT_NE(csv.find(",0.00900901,1,111,0.01801802,0.09009009,FR\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",180,3000,0.04233333,0.05800000,R\n"), std::string::npos) << csv;
  for (const char* line : {"clip,plain,,48000,uncounted,0.001,3,", "clip,plain,,48000,clean,,1,"}) {
    const std::size_t at = csv.find(line);
    ASSERT_NE(at, std::string::npos) << csv;
    EXPECT_EQ(csv.substr(csv.find('\n', at) - 6, 7), ",,,,,,\n") << line;  // no share, counts, range or mark
  }
}

// Four seeds by hand. Reference PSNR 30, 31, 29.5, 32 and the mode's 30.5, 31, 30.5, 31.5:
// differences 0.5, 0, 1, -0.5, mean 0.25, sd sqrt(1.25 / 3), t(3) = 3.1824463; median 0.25,
// 10th percentile -0.35, 90th 0.85. SSIM differences -0.02, -0.03, -0.02, -0.03: mean
// -0.025 +- 3.1824463 * sqrt(0.0001 / 3) / 2 = 0.0092. The second channel lacks the
// reference's seed 2.
TEST_F(StudyTablesTest, PairedDifferencesSeedBySeed) {
  Load("seeds = [1, 2, 3, 4]\n[[mode]]\nname = \"plain\"\n[[mode]]\nname = \"dp5\"\n"
       "[[channel]]\nname = \"ber\"\ngenerator = \"zekra\"\nrates = [1e-3]\n"
       "[[channel]]\nname = \"gaps\"\ngenerator = \"zekra\"\nrates = [1e-3]\n");
  const double reference[] = {30, 31, 29.5, 32}, mode[] = {30.5, 31, 30.5, 31.5};
  const double reference_ssim[] = {0.8, 0.81, 0.82, 0.83}, mode_ssim[] = {0.78, 0.78, 0.80, 0.80};
  for (std::size_t c = 0; c < 2; ++c) {
    for (std::size_t k = 0; k < 4; ++k) {
      // The second channel hits the reference twice in all: its cell and the pair are marked.
      const double events = c == 0 ? 200 : k < 2;
      SetTrial(0, c, k, reference[k], reference_ssim[k], events, 200000);
      SetTrial(1, c, k, mode[k], mode_ssim[k], 200, 200000);
    }
  }
  Trial(0, 1, 1).reset();
  results_.encodes[1]->psnr_y = 34.5;

  const std::vector<qorvlab::PairedCell> pairs = qorvlab::PairedCells(study_, jobs_, results_);
  ASSERT_EQ(pairs.size(), 3u);  // dp5: clean, ber, gaps
  EXPECT_EQ(pairs[0].pairs, 1u);
  EXPECT_DOUBLE_EQ(pairs[0].psnr.mean.mean, -0.5);
  EXPECT_TRUE(std::isnan(pairs[0].psnr.mean.ci95_half));

  const qorvlab::PairedCell& ber = pairs[1];
  EXPECT_EQ(ber.pairs, 4u);
  EXPECT_DOUBLE_EQ(ber.psnr.mean.mean, 0.25);
  EXPECT_NEAR(ber.psnr.mean.sd, std::sqrt(1.25 / 3), 1e-12);
  EXPECT_NEAR(ber.psnr.mean.ci95_half, 3.1824463 * std::sqrt(1.25 / 3) / 2, 1e-6);
  EXPECT_DOUBLE_EQ(ber.psnr.spread.median, 0.25);
  EXPECT_DOUBLE_EQ(ber.psnr.spread.p10, -0.35);
  EXPECT_DOUBLE_EQ(ber.psnr.spread.p90, 0.85);
  const std::vector<double> differences = {0.5, 0, 1, -0.5};
  const qorv::base::Interval bootstrap = qorv::base::BootstrapMeanInterval(differences);
  EXPECT_EQ(ber.psnr.bootstrap.low, bootstrap.low);
  EXPECT_EQ(ber.psnr.bootstrap.high, bootstrap.high);
  EXPECT_NEAR(ber.ssim.mean.mean, -0.025, 1e-12);
  EXPECT_NEAR(ber.ssim.mean.ci95_half, 3.1824463 * std::sqrt(0.0001 / 3) / 2, 1e-6);

  const qorvlab::PairedCell& gaps = pairs[2];
  EXPECT_EQ(gaps.pairs, 3u);  // seeds 1, 3, 4: 0.5, 1, -0.5
  EXPECT_NEAR(gaps.psnr.mean.mean, 1.0 / 3, 1e-12);

  // The interval over the seeds holds zero: no mark; SSIM's lies below it: marked.
  const std::string text =
      qorvlab::PairedText(study_, jobs_, pairs, qorvlab::SummaryCells(study_, jobs_, results_));
  EXPECT_NE(text.find("Each mode against plain, seed by seed"), std::string::npos) << text;
  const std::size_t at = text.find("clip      dp5   ber 0.001 ");
  ASSERT_NE(at, std::string::npos) << text;
  const std::string row = text.substr(at, text.find('\n', at) - at);
  EXPECT_NE(row.find("  +0.25 \xC2\xB1 1.03    ["), std::string::npos) << row;
  EXPECT_NE(row.find("  +0.2 [-0.3, +0.9]"), std::string::npos) << row;  // 0.25, -0.35, 0.85 to one decimal
  EXPECT_NE(row.find("  -0.0250 \xC2\xB1 0.0092 *"), std::string::npos) << row;
  EXPECT_EQ(row.find_first_of("FR"), std::string::npos) << row;  // no mark
  EXPECT_NE(text.find("gaps 0.001  3 FR  "), std::string::npos) << text;  // and far below 1e-3
  EXPECT_NE(text.find("\nF, R beside n: the cell or the reference's is marked"), std::string::npos) << text;
  const std::string csv = qorvlab::PairedCsv(study_, jobs_, pairs);
  EXPECT_NE(csv.find("\nclip,dp5,,,plain,ber,0.001,4,0.2500,0.6455,-0.7771,1.2771,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",0.2500,-0.3500,0.8500,"), std::string::npos) << csv;

  // With the second mode as the reference the differences turn round.
  study_.reference = 1;
  const std::vector<qorvlab::PairedCell> turned = qorvlab::PairedCells(study_, jobs_, results_);
  ASSERT_EQ(turned.size(), 3u);
  EXPECT_EQ(turned[1].encode, 0u);
  EXPECT_DOUBLE_EQ(turned[1].psnr.mean.mean, -0.25);
  EXPECT_DOUBLE_EQ(turned[1].psnr.spread.p90, 0.35);
}

TEST(ChannelModel, TitlesAndBurstFromTheOptions) {
  const struct {
    qorvlab::Generator generator;
    std::vector<std::string> options;
    const char* title;
    bool nominal;
  } cases[] = {
      {qorvlab::Generator::kZekra, {}, "bit error rate", true},
      {qorvlab::Generator::kVolmar, {"-m", "loss", "-p", "1"}, "packet loss rate (independent)", true},
      {qorvlab::Generator::kVolmar, {"-m", "gilbert"}, "packet loss rate (Gilbert, mean burst 3)", true},
      {qorvlab::Generator::kVolmar, {"-mgilbert", "-b", "5"}, "packet loss rate (Gilbert, mean burst 5)", true},
      {qorvlab::Generator::kVolmar, {"-k", "2"}, "bit error rate (a packet with an error is lost)", false},
      {qorvlab::Generator::kCustom, {"000010", "0", "0"}, "error probability (qorv -1)", false},
  };
  for (const auto& c : cases) {
    qorvlab::ChannelEntry channel;
    channel.generator = c.generator;
    channel.options = c.options;
    const qorvlab::ChannelModel model = qorvlab::ModelOf(channel);
    EXPECT_EQ(model.rate_title, c.title);
    EXPECT_EQ(model.nominal, c.nominal) << c.title;
  }
}

// The plots of a study with a bit error and a Gilbert channel: PSNR and SSIM with the clean
// levels dashed, the paired differences over a dashed zero, axis titles from the models.
TEST_F(StudyTablesTest, PlotsDrawCleanLevelsSsimAndPairs) {
  Load("seeds = [1, 2]\n[[mode]]\nname = \"plain\"\n[[mode]]\nname = \"gob1\"\nqorv = \"-g 1\"\n"
       "[[mode]]\nname = \"dp4\"\nqorv = \"-9 4\"\n"
       "[[channel]]\nname = \"ber\"\ngenerator = \"zekra\"\nrates = [1e-4, 1e-3]\n"
       "[[channel]]\nname = \"burst\"\ngenerator = \"volmar\"\noptions = \"-m gilbert\"\nrates = [0.05]\n");
  for (std::size_t t = 0; t < jobs_.trials.size(); ++t) {
    const qorvlab::TrialJob& trial = jobs_.trials[t];
    // gob1 and dp4 alike: their curves coincide.
    const double psnr = 20 + (trial.encode ? 3.0 : 0.0) + static_cast<double>(trial.seed);
    results_.trials[t] = Outcome(psnr, 0.5);
    results_.trials[t]->picture_psnr_y = {psnr, psnr - 1};
  }
  for (auto& encode : results_.encodes) encode->picture_psnr_y = {35, 34};
  results_.encodes[2]->psnr_y = 36;
  const std::vector<qorvlab::SummaryCell> cells = qorvlab::SummaryCells(study_, jobs_, results_);
  const std::vector<qorvlab::PairedCell> pairs = qorvlab::PairedCells(study_, jobs_, results_);
  const fs::path folder = scratch_ / "plots";
  const qorvlab::PlotOutcome outcome = qorvlab::WriteStudyPlots(study_, jobs_, results_, cells, pairs, folder);
  for (const char* name : {"psnr-clip-ber", "ssim-clip-ber", "paired-psnr-clip-ber", "paired-ssim-clip-burst"}) {
    EXPECT_NE(std::find(outcome.names.begin(), outcome.names.end(), name), outcome.names.end()) << name;
  }
  const std::string psnr = ReadWholeFile(folder / "psnr-clip-ber.gp");
  EXPECT_NE(psnr.find("set xlabel 'bit error rate'"), std::string::npos) << psnr;
  EXPECT_NE(psnr.find("title 'dp4 (same points as gob1)'"), std::string::npos) << psnr;
  // plain and gob1 share the clean score 35, dp4 has its own: two dashed levels.
  EXPECT_NE(psnr.find("with lines linetype 1 dashtype 2 title 'clean: plain, gob1'"), std::string::npos) << psnr;
  EXPECT_NE(psnr.find("with lines linetype 3 dashtype 2 title 'clean: dp4'"), std::string::npos) << psnr;
  const std::string ssim = ReadWholeFile(folder / "ssim-clip-burst.gp");
  EXPECT_NE(ssim.find("set xlabel 'packet loss rate (Gilbert, mean burst 3)'"), std::string::npos) << ssim;
  EXPECT_NE(ssim.find("set ylabel 'SSIM-Y'"), std::string::npos) << ssim;
  EXPECT_NE(ssim.find("title 'clean: every mode'"), std::string::npos) << ssim;  // all three share it
  const std::string paired = ReadWholeFile(folder / "paired-psnr-clip-ber.gp");
  EXPECT_NE(paired.find("difference to plain"), std::string::npos) << paired;
  EXPECT_NE(paired.find("linetype -1 dashtype 2 title 'no difference'"), std::string::npos) << paired;
  // gob1 keeps its colour of the other plots though plain has no curve here.
  EXPECT_NE(paired.find("with yerrorlines linetype 2 pointtype 4 title 'gob1'"), std::string::npos) << paired;
  EXPECT_NE(ReadWholeFile(folder / "paired-psnr-clip-ber.dat").find("# gob1\n# x y y_low y_high\n1e-04 3 3 3\n"),
            std::string::npos);
}

}  // namespace
