// The speed figures of the kit in one table. Each ratio comes from one run in which its sides
// take turns, round after round, and is the ratio of the sides' medians, so a busy moment of a
// shared machine falls on both. Times are processor time (user + system) of the process and
// the children it waited for, read by wait4, except the speed-ups, which are wall time.
//
// Rows: the decoder's reports (-csv: PSNR, SSIM, tables) against its PSNR alone (-PA); one
// qorvlab trial line against the same zekra + cp + qorvdec in sh; each program's start against
// /bin/true; the parallel speed-up of qorvlab's runner and of xargs on the same 400 trial
// lines; the encoder against ffmpeg's H.263 encoder, whole and per macroblock without the
// integer search (each side's one-picture run taken off); the integer search per macroblock.
// A row whose sample or program is missing says so.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lab/runner/job_list.h"
#include "lab/runner/job_runner.h"
#include "lab/runner/output_folder.h"
#include "lab/runner/study_reader.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kBin = QORV_BIN_DIR;
const std::string kSamples = QORV_SOURCE_DIR "/samples/";

struct Sample {
  std::string name;  // file in samples/
  std::string format;  // -x of qorv
  std::string size;    // -s of ffmpeg
  int macroblocks;     // per picture
};

const Sample kQcif{"vtest.qcif", "2", "176x144", 99};
const Sample kCif{"vtest.cif", "3", "352x288", 396};
const Sample k4cif{"vtest.4cif", "4", "704x576", 1584};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Runs argv in `folder`, output to /dev/null; the processor seconds of it and its children,
// negative when it could not run or `must_succeed` and it failed.
double CpuSeconds(const std::vector<std::string>& argv, const fs::path& folder, bool must_succeed = true) {
  std::vector<char*> words;
  for (const std::string& w : argv) words.push_back(const_cast<char*>(w.c_str()));
  words.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null < 0 || chdir(folder.c_str()) != 0) _exit(127);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execv(words[0], words.data());
    _exit(127);
  }
  if (child < 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return -1;
  if (!WIFEXITED(status) || (must_succeed && WEXITSTATUS(status) != 0) || WEXITSTATUS(status) == 127) return -1;
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

using Command = std::vector<std::string>;

// The median processor seconds of each command over `rounds` rounds, the commands in turn;
// empty when one failed. `before` runs ahead of each command, outside its time.
std::vector<double> Interleaved(const std::vector<Command>& commands, int rounds, const fs::path& folder,
                                bool must_succeed = true, const std::function<void()>& before = {}) {
  std::vector<std::vector<double>> times(commands.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t c = 0; c < commands.size(); ++c) {
      if (before) before();
      const double t = CpuSeconds(commands[c], folder, must_succeed);
      if (t < 0) {
        std::fprintf(stderr, "ratios_bench: failed: %s\n", commands[c][0].c_str());
        return {};
      }
      times[c].push_back(t);
    }
  }
  std::vector<double> medians;
  for (const std::vector<double>& t : times) medians.push_back(Median(t));
  return medians;
}

Command Sh(const std::string& line) { return {"/bin/sh", "-c", line}; }

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

void Row(const std::string& what, const std::string& figure, const std::string& goal, const std::string& detail) {
  std::printf("| %s | %s | %s | %s |\n", what.c_str(), figure.c_str(), goal.c_str(), detail.c_str());
  std::fflush(stdout);
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool Have(const std::string& path) { return fs::exists(path); }

bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

// Encodes `pictures` pictures of the sample into folder/name.263 (and its trace).
bool Encode(const Sample& s, int pictures, const fs::path& folder, const std::string& name) {
  return CpuSeconds({kBin + "/qorv", "-i", kSamples + s.name, "-x", s.format, "-a", "0", "-b",
                     std::to_string(pictures - 1), "-S", "0", "-B", name + ".263"},
                    folder) >= 0;
}

void DecoderReports(const Sample& s, const fs::path& folder) {
  const std::string what = "`qorvdec -csv` / `-PA`, 300 " + s.name.substr(6) + " pictures";
  if (!Have(kSamples + s.name) || !Encode(s, 300, folder, s.name)) return Row(what, "skipped", "", "no sample");
  const std::string stream = s.name + ".263";
  const std::vector<double> t = Interleaved({{kBin + "/qorvdec", "-I", stream, "-o6", "-PA", "p.txt"},
                                             {kBin + "/qorvdec", "-I", stream, "-o6", "-csv", "x.csv"}},
                                            21, folder);
  if (t.empty()) return Row(what, "failed", "", "");
  Row(what, Format("%.2f", t[1] / t[0]), "<= 1.3",
      Format("%.1f ms", t[1] * 1e3) + " / " + Format("%.1f ms", t[0] * 1e3));
}

void TrialLine(const fs::path& folder) {
  const std::string what = "a `qorvlab trial` line / zekra + cp + qorvdec in sh, 10 QCIF pictures";
  if (!Have(kSamples + kQcif.name)) return Row(what, "skipped", "", "no sample");
  // 28 input pictures at the default skip: 10 coded, as in the speed-up rows.
  if (CpuSeconds({kBin + "/qorv", "-i", kSamples + kQcif.name, "-x", "2", "-a", "0", "-b", "27", "-B", "t.263"},
                 folder) < 0)
    return Row(what, "failed", "", "");
  const std::string s = (folder / "t.263").string(), d = (folder / "d.263").string();
  const std::string trial = Quoted(kBin + "/qorvlab") + " trial " + Quoted((folder / "t.result").string()) + " " +
                            Quoted(s) + " 0 " + Quoted(kBin + "/qorvdec") + " zekra -- " + Quoted(kBin + "/zekra") +
                            " 1 64000 0.001 {in} {out}";
  const std::string bare = Quoted(kBin + "/zekra") + " 1 64000 0.001 " + Quoted(s) + " " + Quoted(d) + " && cp " +
                           Quoted(s + ".psnr") + " " + Quoted(d + ".psnr") + " && " + Quoted(kBin + "/qorvdec") +
                           " -I " + Quoted(d) + " -q -json d.json -csv d.csv";
  // A trial whose result is current ends at once: each run starts without it.
  const fs::path result = folder / "t.result";
  const std::vector<double> t = Interleaved({Sh(bare), Sh(trial)}, 101, folder, true, [&result] {
    std::error_code ignored;
    fs::remove(result, ignored);
  });
  if (t.empty()) return Row(what, "failed", "", "");
  Row(what, Format("%.2f", t[1] / t[0]), "<= 1.05", Format("%.2f ms", t[1] * 1e3) + " / " + Format("%.2f ms", t[0] * 1e3));
}

void StartUp(const fs::path& folder) {
  std::vector<Command> commands = {{"/bin/true"}};
  const char* programs[] = {"zekra", "volmar", "qorv", "qorvdec", "qorvlab"};
  for (const char* p : programs) commands.push_back({kBin + "/" + p});
  // Without arguments each program prints its usage and ends: what every start costs.
  const std::vector<double> t = Interleaved(commands, 301, folder, false);
  if (t.empty()) return Row("start-up", "failed", "", "");
  for (std::size_t k = 1; k < commands.size(); ++k) {
    Row(std::string("start-up of ") + programs[k - 1] + " (no arguments) above /bin/true",
        Format("%+.2f ms", (t[k] - t[0]) * 1e3), "a static start-up",
        Format("%.2f ms", t[k] * 1e3) + " / " + Format("%.2f ms", t[0] * 1e3));
  }
}

double WallSeconds(const std::function<bool()>& run) {
  const auto start = std::chrono::steady_clock::now();
  if (!run()) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SpeedUps(const fs::path& folder) {
  const std::string what = "-j 15 speed-up on 400 QCIF trials (10 pictures)";
  if (!Have(kSamples + kQcif.name)) return Row(what, "skipped", "", "no sample");
  const fs::path study_file = folder / "study.toml";
  std::ofstream(study_file) << "seeds = { first = 1, last = 100 }\n"
                               "[[sequence]]\nname = \"qcif\"\nfile = \"" + kSamples + kQcif.name + "\"\nlast = 27\n"
                               "[[mode]]\nname = \"defaults\"\n"
                               "[[mode]]\nname = \"dp5\"\nqorv = \"-9 5\"\n"
                               "[[channel]]\nname = \"ber\"\ngenerator = \"zekra\"\nrates = [1e-4, 1e-3]\n";
  qorvlab::Study study = qorvlab::ReadStudy(study_file);
  study.output = folder / "study";
  const qorvlab::JobList jobs = qorvlab::BuildJobList(study, qorvlab::ProgramsStamp(QORV_BIN_DIR));
  std::ostringstream errors;
  if (!qorvlab::PlaceSequences(study, false, errors)) return Row(what, "failed", "", errors.str());
  // The lines as qorvlab run and a cluster run them: from the output folder, the programs on PATH.
  std::vector<qorvlab::JobLine> encodes, trials;
  for (const qorvlab::EncodeJob& job : jobs.encodes)
    encodes.push_back({qorvlab::JobShellLine(job.command, study.output, QORV_BIN_DIR), job.command, job.result, 600});
  for (const qorvlab::TrialJob& job : jobs.trials)
    trials.push_back({qorvlab::JobShellLine(job.command, study.output, QORV_BIN_DIR), job.command, job.result, 600});
  qorvlab::RunSettings settings;
  if (!qorvlab::RunJobLines(encodes, settings, errors).failed.empty()) return Row(what, "failed", "", errors.str());
  const fs::path lines = folder / "trials.txt";
  {
    std::ofstream out(lines);
    for (const qorvlab::JobLine& line : trials) out << line.line << "\n";
  }
  const int wide = std::min(15, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  auto qorvlab_run = [&](int parallel) {
    std::error_code ignored;
    fs::remove_all(study.output / "trials", ignored);
    settings.parallel = parallel;
    const qorvlab::RunTally tally = qorvlab::RunJobLines(trials, settings, errors);
    return tally.failed.empty() && tally.run == trials.size();
  };
  auto xargs_run = [&](int parallel) {
    std::error_code ignored;
    fs::remove_all(study.output / "trials", ignored);
    const std::string line = "xargs -d '\\n' -n 1 -P " + std::to_string(parallel) + " sh -c < " + Quoted(lines.string());
    return std::system(line.c_str()) == 0;
  };
  std::vector<double> runner[2], xargs[2];
  for (int round = 0; round < 3; ++round) {
    const int widths[] = {1, wide};
    for (int w = 0; w < 2; ++w) {
      runner[w].push_back(WallSeconds([&] { return qorvlab_run(widths[w]); }));
      xargs[w].push_back(WallSeconds([&] { return xargs_run(widths[w]); }));
    }
  }
  for (const auto* t : {&runner[0], &runner[1], &xargs[0], &xargs[1]}) {
    if (std::count_if(t->begin(), t->end(), [](double s) { return s < 0; }) > 0) return Row(what, "failed", "", errors.str());
  }
  const std::string jobs_text = std::to_string(wide);
  Row("qorvlab -j " + jobs_text + " speed-up on 400 QCIF trials", Format("%.1fx", Median(runner[0]) / Median(runner[1])),
      ">= 11x", Format("%.2f s", Median(runner[0])) + " / " + Format("%.2f s", Median(runner[1])));
  Row("xargs -P " + jobs_text + " speed-up on the same lines", Format("%.1fx", Median(xargs[0]) / Median(xargs[1])),
      "(11.5x)", Format("%.2f s", Median(xargs[0])) + " / " + Format("%.2f s", Median(xargs[1])));
}

Command Ffmpeg(const Sample& s, int pictures, const std::string& extra) {
  return Sh("exec ffmpeg -v error -y -f rawvideo -pix_fmt yuv420p -s " + s.size + " -i " + Quoted(kSamples + s.name) +
            " -frames:v " + std::to_string(pictures) + " -c:v h263 -qscale:v 10 " + extra + " -threads 1 -f h263 f.263");
}

Command Qorv(const Sample& s, int pictures, const std::string& search) {
  return {kBin + "/qorv", "-i", kSamples + s.name, "-x", s.format, "-a", "0", "-b", std::to_string(pictures - 1),
          "-S", "0", "-s", search, "-B", "q.263"};
}

// `goal`: the whole-process ratio has a goal at this size.
void Encoder(const Sample& s, const fs::path& folder, bool goal) {
  const std::string size = s.name.substr(6);
  if (!Have(kSamples + s.name) || !HaveFfmpeg()) return Row("encoder at " + size, "skipped", "", "no sample or ffmpeg");
  const int rounds = s.macroblocks > 400 ? 5 : 9;
  // Whole runs of 300 pictures, and of one picture to take the start and the intra picture off.
  const std::vector<double> t = Interleaved({Qorv(s, 300, "15"), Ffmpeg(s, 300, ""), Qorv(s, 300, "0"),
                                             Ffmpeg(s, 300, "-motion_est zero"), Qorv(s, 1, "0"),
                                             Ffmpeg(s, 1, "-motion_est zero")},
                                            rounds, folder);
  if (t.empty()) return Row("encoder at " + size, "failed", "", "");
  const double per = 299.0 * s.macroblocks;
  Row("encoder / ffmpeg (`-qscale:v 10`), 300 " + size + " pictures, whole process", Format("%.2f", t[0] / t[1]),
      goal ? "<= 1.3" : "", Format("%.0f ms", t[0] * 1e3) + " / " + Format("%.0f ms", t[1] * 1e3));
  const double qorv_mb = (t[2] - t[4]) / per, ffmpeg_mb = (t[3] - t[5]) / per;
  Row("encoder `-s 0` / ffmpeg `-motion_est zero` per macroblock, " + size, Format("%.2f", qorv_mb / ffmpeg_mb),
      "<= 1.3", Format("%.2f us", qorv_mb * 1e6) + " / " + Format("%.2f us", ffmpeg_mb * 1e6));
  Row("integer search per " + size + " macroblock (`-s 15` less `-s 0`)", Format("%.2f us", (t[0] - t[2]) / per * 1e6),
      "", "");
}

}  // namespace

int main() {
  qorv_test::ScratchDir scratch;
  const fs::path folder = scratch.path();
  std::printf("| what | figure | goal | sides (medians) |\n|---|---|---|---|\n");
  DecoderReports(kCif, folder);
  DecoderReports(kQcif, folder);
  TrialLine(folder);
  StartUp(folder);
  SpeedUps(folder);
  Encoder(kCif, folder, true);
  Encoder(k4cif, folder, false);
  return 0;
}
