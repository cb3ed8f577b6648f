// qorvlab run, jobs and collect with the real programs on a few SQCIF pictures: resume, a
// failed trial among good ones, GNU Parallel's run of the job lists against qorvlab's, and
// pictures.csv against the trials.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>

#include "base/csv_table.h"
#include "lab/runner/job_list.h"
#include "lab/runner/job_runner.h"
#include "lab/runner/lab_command.h"
#include "lab/runner/result_file.h"
#include "lab/runner/study_reader.h"
#include "support/program_run.h"
#include "support/lab_run.h"

namespace {

namespace fs = std::filesystem;
using qorv_test::ReadWholeFile;
using qorv_test::ScratchDir;
using lab_test::Lab;
using lab_test::LabRun;

// Two modes, two channels, three seeds on three coded SQCIF pictures: 2 encodes and
// 2 x 2 x 3 = 12 trials.
std::string TinyStudy(const std::string& volmar_options = "-m loss -k 1") {
  // Neither mode lists quantizers or bit rates, so each makes one encode. The options are pasted
  // into a quoted TOML string and must not contain quotes or backslashes.
  return "seeds = [1, 2, 3]\n"
         "[[sequence]]\nname = \"tiny\"\nfile = \"" QORV_SOURCE_DIR "/samples/vtest.sqcif\"\n"
         "format = \"sqcif\"\nlast = 8\n"
         "[[mode]]\nname = \"plain\"\n"
         "[[mode]]\nname = \"dp5\"\nqorv = \"-9 5\"\n"
         "[[channel]]\nname = \"ber\"\ngenerator = \"zekra\"\nrates = [1e-3]\n"
         "[[channel]]\nname = \"loss\"\ngenerator = \"volmar\"\noptions = \"" + volmar_options + "\"\nrates = [0.2]\n";
}

class StudyRunTest : public ::testing::Test {
 protected:
  fs::path WriteStudy(const std::string& text) {
    const fs::path file = scratch_ / "tiny.toml";
    // The temporary stream is closed at the end of the statement, so the study is fully on disk
    // when the path is returned.
    std::ofstream(file) << text;
    return file;
  }
  ScratchDir scratch_;
};

std::vector<qorvlab::JobLine> TrialLines(const qorvlab::Study& study, const qorvlab::JobList& jobs) {
  std::vector<qorvlab::JobLine> lines;
  for (const qorvlab::TrialJob& trial : jobs.trials) {
    lines.push_back({qorvlab::JobShellLine(trial.command, study.output, QORV_BIN_DIR), trial.command, trial.result, 60});
  }
  return lines;
}

qorvlab::JobList StudyJobs(const fs::path& study_file, const fs::path& output, qorvlab::Study& study) {
  study = qorvlab::ReadStudy(study_file);
  study.output = output;
  return qorvlab::BuildJobList(study, qorvlab::ProgramsStamp(QORV_BIN_DIR));
}

TEST_F(StudyRunTest, SecondRunStartsNothingAndADeletedResultIsRedone) {
  const fs::path study_file = WriteStudy(TinyStudy());
  const fs::path output = scratch_ / "out";
  const LabRun first = Lab({"run", study_file.string(), "-j", "3", "-o", output.string()});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("\xC2\xB1 half the Student t 95 % interval"), std::string::npos) << first.out;
  EXPECT_NE(ReadWholeFile(output / "summary.csv").find("\ntiny,dp5,,,loss,0.2,3,"), std::string::npos);
  const std::string trials_csv = ReadWholeFile(output / "trials.csv");
  EXPECT_EQ(std::count(trials_csv.begin(), trials_csv.end(), '\n'), 13);

  qorvlab::Study study;
  const qorvlab::JobList jobs = StudyJobs(study_file, output, study);
  qorvlab::RunSettings settings;
  settings.parallel = 2;
  std::ostringstream errors;
  qorvlab::RunTally again = qorvlab::RunJobLines(TrialLines(study, jobs), settings, errors);
  EXPECT_EQ(again.run, 0u);
  EXPECT_EQ(again.skipped, 12u);

  fs::remove(jobs.trials[4].result);
  // A result made by another command line counts as missing too.
  std::ofstream(jobs.trials[7].result) << "command=" << jobs.trials[8].command << "\n";
  again = qorvlab::RunJobLines(TrialLines(study, jobs), settings, errors);
  EXPECT_EQ(again.run, 2u);
  EXPECT_TRUE(again.failed.empty()) << errors.str();
  EXPECT_TRUE(fs::exists(jobs.trials[4].result));

  const LabRun collected = Lab({"collect", study_file.string(), "-o", output.string()});
  EXPECT_EQ(collected.status, 0) << collected.err;
  EXPECT_EQ(ReadWholeFile(output / "trials.csv"), trials_csv);
}

TEST_F(StudyRunTest, AFailedTrialIsReportedAndTheRestRun) {
  // -b belongs to -m gilbert: volmar refuses every trial of that channel.
  const fs::path study_file = WriteStudy(TinyStudy("-m loss -b 3"));
  const fs::path output = scratch_ / "out";
  const LabRun run = Lab({"run", study_file.string(), "-j", "4", "-o", output.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("qorvlab: failed (exit status 1): cd '" + output.string() + "' && PATH='" QORV_BIN_DIR
                         "':\"$PATH\" && export PATH && 'qorvlab' 'trial'"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("volmar ended with status 255"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("0 of 2 encodes and 6 of 12 trials failed"), std::string::npos) << run.err;
  // The zekra trials ran and made their rows.
  const std::string trials_csv = ReadWholeFile(output / "trials.csv");
  EXPECT_EQ(std::count(trials_csv.begin(), trials_csv.end(), '\n'), 7);
  const std::string summary = ReadWholeFile(output / "summary.csv");
  EXPECT_NE(summary.find("\ntiny,plain,,,ber,0.001,3,"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\ntiny,plain,,,loss,0.2,0,"), std::string::npos) << summary;
}

TEST_F(StudyRunTest, GnuParallelOnTheJobListsGivesTheSameTables) {
  const fs::path study_file = WriteStudy(TinyStudy());
  const LabRun run = Lab({"run", study_file.string(), "-o", (scratch_ / "local").string()});
  ASSERT_EQ(run.status, 0) << run.err;

  const fs::path spread = scratch_ / "spread";
  const LabRun jobs = Lab({"jobs", study_file.string(), "-o", spread.string()});
  ASSERT_EQ(jobs.status, 0) << jobs.err;
  const std::string parallel = "parallel --will-cite -j 3 < " + (spread / "encodes.txt").string() +
                               " && parallel --will-cite -j 3 < " + (spread / "trials.txt").string();
  ASSERT_EQ(std::system(parallel.c_str()), 0);
  // The collect command that `jobs` prints, run as it is.
  const std::size_t at = jobs.out.find("then\n  ");
  ASSERT_NE(at, std::string::npos) << jobs.out;
  const std::string collect = jobs.out.substr(at + 7, jobs.out.find('\n', at + 7) - at - 7) + " > /dev/null";
  EXPECT_NE(collect.find(" -o '" + spread.string() + "'"), std::string::npos) << collect;
  ASSERT_EQ(std::system(collect.c_str()), 0) << collect;
  for (const char* table : {"trials.csv", "summary.csv", "paired.csv", "pictures.csv"}) {
    SCOPED_TRACE(table);
    const std::string local = ReadWholeFile(scratch_ / "local" / table);
    EXPECT_FALSE(local.empty());
    EXPECT_EQ(ReadWholeFile(spread / table), local);
  }
}

// Names that held the old file names' separator (`v.x` + `y` against `v` + `x.y`) and rates
// that print alike at six digits: each job keeps a file of its own, so every cell has its
// result and no cell shows another's.
TEST_F(StudyRunTest, NamesAndRatesThatReadAlikeKeepTheirOwnResults) {
  const std::string file = "file = \"" QORV_SOURCE_DIR "/samples/vtest.sqcif\"\nformat = \"sqcif\"\n";
  const fs::path study_file = WriteStudy("seeds = [1]\n"
                                         "[[sequence]]\nname = \"v.x\"\n" + file + "last = 4\n"
                                         "[[sequence]]\nname = \"v\"\n" + file + "first = 20\nlast = 24\n"
                                         "[[mode]]\nname = \"y\"\n"
                                         "[[mode]]\nname = \"x.y\"\nqorv = \"-9 5\"\n"
                                         "[[channel]]\nname = \"loss\"\ngenerator = \"volmar\"\n"
                                         "options = \"-m loss\"\nrates = [0.5, 0.5000001]\n");
  const fs::path output = scratch_ / "out";
  const LabRun run = Lab({"run", study_file.string(), "-o", output.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string summary = ReadWholeFile(output / "summary.csv");
  for (const char* row : {"\nv.x,y,,,clean,,1,", "\nv.x,x.y,,,clean,,1,", "\nv,y,,,clean,,1,", "\nv,x.y,,,clean,,1,",
                          "\nv.x,y,,,loss,0.5,1,", "\nv.x,y,,,loss,0.5000001,1,", "\nv,x.y,,,loss,0.5000001,1,"}) {
    EXPECT_NE(summary.find(row), std::string::npos) << row << "\n" << summary;
  }
  // The two sequences' clean runs are of other pictures: no cell took the other's stream.
  qorvlab::Study study;
  const qorvlab::JobList jobs = StudyJobs(study_file, output, study);
  EXPECT_NE(ReadWholeFile(jobs.encodes[0].stream), ReadWholeFile(jobs.encodes[3].stream));
}

// A folder copied elsewhere, or moved, collects to the same tables: its result files name
// their files relative to it.
TEST_F(StudyRunTest, ACopiedOrMovedFolderCollectsTheSameTables) {
  const fs::path study_file = WriteStudy(TinyStudy());
  const fs::path output = scratch_ / "out";
  ASSERT_EQ(Lab({"run", study_file.string(), "-o", output.string()}).status, 0);
  const std::string trials_csv = ReadWholeFile(output / "trials.csv"), summary_csv = ReadWholeFile(output / "summary.csv");
  const std::string pictures_csv = ReadWholeFile(output / "pictures.csv");
  EXPECT_EQ(std::count(trials_csv.begin(), trials_csv.end(), '\n'), 13);
  fs::create_directories(scratch_ / "copy");
  fs::copy(output, scratch_ / "copy" / "deeper", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  fs::rename(output, scratch_ / "moved");
  for (const fs::path& folder : {scratch_ / "copy" / "deeper", scratch_ / "moved"}) {
    SCOPED_TRACE(folder);
    fs::remove(folder / "trials.csv");
    fs::remove(folder / "summary.csv");
    fs::remove(folder / "pictures.csv");
    const LabRun collected = Lab({"collect", study_file.string(), "-o", folder.string()});
    EXPECT_EQ(collected.status, 0) << collected.err;
    EXPECT_EQ(ReadWholeFile(folder / "trials.csv"), trials_csv);
    EXPECT_EQ(ReadWholeFile(folder / "summary.csv"), summary_csv);
    EXPECT_EQ(ReadWholeFile(folder / "pictures.csv"), pictures_csv);
  }
}

// A sequence replaced under its name redoes its encodes and their trials: the tables are those
// of a fresh run on the new pictures, not the old ones.
TEST_F(StudyRunTest, AChangedSequenceRedoesWhatReadsIt) {
  const std::string pictures = ReadWholeFile(QORV_SOURCE_DIR "/samples/vtest.sqcif");
  const std::size_t picture = 128 * 96 * 3 / 2, nine = 9 * picture;
  const fs::path sequence = scratch_ / "seq.sqcif";
  std::ofstream(sequence, std::ios::binary) << pictures.substr(0, nine);
  std::string text = TinyStudy();
  text.replace(text.find(QORV_SOURCE_DIR "/samples/vtest.sqcif"), std::string(QORV_SOURCE_DIR "/samples/vtest.sqcif").size(),
               sequence.string());
  const fs::path study_file = WriteStudy(text);
  const fs::path output = scratch_ / "out";
  ASSERT_EQ(Lab({"run", study_file.string(), "-o", output.string()}).status, 0);
  const std::string before = ReadWholeFile(output / "trials.csv");
  // Other pictures, the same size and (to the second) the same time.
  const fs::file_time_type time = fs::last_write_time(sequence);
  std::ofstream(sequence, std::ios::binary) << pictures.substr(100 * picture, nine);
  fs::last_write_time(sequence, time + std::chrono::milliseconds(1));
  const LabRun again = Lab({"run", study_file.string(), "-o", output.string()});
  ASSERT_EQ(again.status, 0) << again.err;
  ASSERT_EQ(Lab({"run", study_file.string(), "-o", (scratch_ / "fresh").string()}).status, 0);
  EXPECT_NE(ReadWholeFile(output / "trials.csv"), before);
  EXPECT_EQ(ReadWholeFile(output / "trials.csv"), ReadWholeFile(scratch_ / "fresh" / "trials.csv"));
}

// A result file damaged after it was written (a line lost, a value changed, cut short) is no
// result: the run makes it again, and the table is the undamaged one.
TEST_F(StudyRunTest, ADamagedResultIsRedone) {
  const fs::path study_file = WriteStudy(TinyStudy());
  const fs::path output = scratch_ / "out";
  ASSERT_EQ(Lab({"run", study_file.string(), "-o", output.string()}).status, 0);
  const std::string trials_csv = ReadWholeFile(output / "trials.csv");
  qorvlab::Study study;
  const qorvlab::JobList jobs = StudyJobs(study_file, output, study);
  const std::string whole = ReadWholeFile(jobs.trials[0].result);
  auto without_line = [&](const std::string& key) {
    const std::size_t at = whole.find("\n" + key + "=") + 1;
    return whole.substr(0, at) + whole.substr(whole.find('\n', at) + 1);
  };
  std::string changed = whole;
  changed[changed.find("psnr_y=") + 8] ^= 1;
  const std::string damages[] = {without_line("ssim_y"), without_line("check"), changed, whole.substr(0, whole.size() / 2)};
  for (const std::string& damaged : damages) {
    std::ofstream(jobs.trials[0].result, std::ios::binary | std::ios::trunc) << damaged;
    EXPECT_FALSE(qorvlab::ResultIsCurrent(jobs.trials[0].result, jobs.trials[0].command)) << damaged;
    const LabRun again = Lab({"run", study_file.string(), "-o", output.string()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(ReadWholeFile(output / "trials.csv"), trials_csv);
    EXPECT_EQ(ReadWholeFile(jobs.trials[0].result), whole);
  }
}

// The rows of a CSV file by their column names.
std::vector<std::map<std::string, std::string>> CsvRecords(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream text(ReadWholeFile(path));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  const qorv::base::CsvTable table = qorv::base::ParseCsv(lines);
  std::vector<std::map<std::string, std::string>> records;
  for (const std::vector<std::string>& row : table.rows) {
    std::map<std::string, std::string> record;
    for (std::size_t i = 0; i < row.size(); ++i) record[table.header[i]] = row[i];
    records.push_back(record);
  }
  return records;
}

// Each trial's rows in pictures.csv (and each clean run's): one per input picture from the
// first coded to the last, whose averages are the trial's display-time and coded scores and
// whose counts are its missing pictures and concealed macroblocks. A run whose picture lines
// are gone is left out, and said so.
TEST_F(StudyRunTest, PicturesTableHoldsEveryTrialsPictures) {
  const fs::path study_file = WriteStudy(TinyStudy());
  const fs::path output = scratch_ / "out";
  const LabRun run = Lab({"run", study_file.string(), "-j", "3", "-o", output.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  struct Run {
    std::size_t rows = 0, coded = 0, missing = 0, concealed = 0;
    double psnr = 0, coded_psnr = 0, ssim = 0;
  };
  std::map<std::string, Run> runs;
  int previous_picture = -1;
  std::string previous_key;
  for (const auto& row : CsvRecords(output / "pictures.csv")) {
    const std::string key = row.at("sequence") + "," + row.at("mode") + "," + row.at("channel") + "," + row.at("rate") +
                            "," + row.at("seed");
    // Pictures 0..6 in order: the encoder codes 0, 3 and 6 of the nine (-S 2).
    const int picture = std::stoi(row.at("picture"));
    EXPECT_EQ(picture, key == previous_key ? previous_picture + 1 : 0) << key;
    previous_key = key;
    previous_picture = picture;
    const bool coded = picture % 3 == 0;
    EXPECT_EQ(row.at("coded"), coded ? "1" : "0") << key << " " << picture;
    EXPECT_EQ(row.at("state") == "skipped", !coded) << key << " " << picture;
    EXPECT_EQ(row.at("slot"), coded ? std::to_string(picture / 3) : "") << key << " " << picture;
    Run& r = runs[key];
    ++r.rows;
    r.psnr += std::stod(row.at("psnr_y"));
    r.ssim += std::stod(row.at("ssim_y"));
    r.concealed += std::stoul(row.at("concealed_macroblocks"));
    r.missing += row.at("state") == "missing" ? 1 : 0;
    if (coded) {
      ++r.coded;
      r.coded_psnr += std::stod(row.at("psnr_y"));
    }
  }
  ASSERT_EQ(runs.size(), 14u);  // 2 clean runs and 12 trials
  const auto trials = CsvRecords(output / "trials.csv");
  ASSERT_EQ(trials.size(), 12u);
  for (const auto& trial : trials) {
    const std::string key = trial.at("sequence") + "," + trial.at("mode") + "," + trial.at("channel") + "," +
                            trial.at("rate") + "," + trial.at("seed");
    SCOPED_TRACE(key);
    ASSERT_EQ(runs.count(key), 1u);
    const Run& r = runs[key];
    EXPECT_EQ(std::to_string(r.rows), trial.at("displayed_pictures"));
    EXPECT_EQ(std::to_string(r.coded), trial.at("coded_pictures"));
    EXPECT_EQ(std::to_string(r.missing), trial.at("pictures_missing"));
    EXPECT_EQ(std::to_string(r.concealed), trial.at("macroblocks_concealed"));
    // The rows hold 4 decimals (SSIM 6), the tables the means of the unrounded values.
    EXPECT_NEAR(r.psnr / r.rows, std::stod(trial.at("psnr_y")), 1e-4);
    EXPECT_NEAR(r.ssim / r.rows, std::stod(trial.at("ssim_y")), 1e-6);
    EXPECT_NEAR(r.coded_psnr / r.coded, std::stod(trial.at("coded_psnr_y")), 1e-4);
    // Display time repeats pictures: a skipped one scores below the coded one before it.
    EXPECT_LT(std::stod(trial.at("psnr_y")), std::stod(trial.at("coded_psnr_y")));
    EXPECT_NEAR(std::stod(trial.at("coded_frame_rate")), 30.0 * 3 / 7, 1e-3);
  }
  for (const char* mode : {"plain", "dp5"}) {
    const Run& clean = runs[std::string("tiny,") + mode + ",clean,,"];
    EXPECT_EQ(clean.rows, 7u) << mode;
    EXPECT_EQ(clean.missing + clean.concealed, 0u) << mode;
  }

  const std::string whole = ReadWholeFile(output / "pictures.csv");
  qorvlab::Study study;
  const qorvlab::JobList jobs = StudyJobs(study_file, output, study);
  const fs::path lines = fs::path(jobs.trials[5].result).replace_extension(".pictures.csv");
  ASSERT_TRUE(fs::remove(lines));
  const LabRun collected = Lab({"collect", study_file.string(), "-o", output.string()});
  EXPECT_EQ(collected.status, 1);
  EXPECT_NE(collected.err.find("pictures.csv leaves out 1 runs whose picture lines cannot be read, the first: " +
                               lines.string()),
            std::string::npos)
      << collected.err;
  const std::string without = ReadWholeFile(output / "pictures.csv");
  EXPECT_EQ(std::count(without.begin(), without.end(), '\n'), std::count(whole.begin(), whole.end(), '\n') - 7);
}

}  // namespace
