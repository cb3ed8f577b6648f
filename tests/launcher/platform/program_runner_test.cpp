// Starting programs and batch files for real, with small shell scripts in place
// of the generators and the decoder that record what they were given.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QDir>

#include "launcher/model/pass_table.h"
#include "launcher/platform/clock_random.h"
#include "launcher/platform/host_style.h"
#include "launcher/platform/ini_file.h"
#include "launcher/platform/local_files.h"
#include "launcher/platform/program_runner.h"
#include "support/launcher_fakes.h"
#include "support/program_run.h"
#include "support/qt_events.h"

namespace qorv_test {
namespace {

namespace fs = std::filesystem;
using qorv::platform::ProgramOutput;
using qorv::platform::ProgramRunner;

void WriteScript(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  // The temporary stream closes the file at the end of this statement. Linux refuses to execute a
  // file that is still open for writing, so it must be closed before a test starts the script.
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

// A file that does not exist yet gives an empty list, which lets the tests poll for output while a
// program is still running.
std::vector<std::string> Lines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each generator records its arguments, one a line, in its working folder.
constexpr const char* kRecordArguments = "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(basename \"$0\").args\"\n";

class ProgramRunnerTest : public ::testing::Test {
 protected:
  // The runner reports through Qt events, which need an application object before the first
  // program starts.
  ProgramRunnerTest() { EnsureCoreApplication(); }

  // Folder names with a blank, a quote and shell syntax, which must reach the
  // programs unchanged and run nothing.
  fs::path Folder(const std::string& name) {
    fs::path folder = dir / name;
    fs::create_directories(folder);
    return folder;
  }

  // Declared before the runner, so the runner is destroyed first, while the folders its programs
  // use still exist.
  ScratchDir dir;
  ProgramRunner runner;
};

TEST_F(ProgramRunnerTest, ArgumentsArriveUnchangedAndOutputReachesTheHook) {
  fs::path work = Folder("work dir");
  WriteScript(work / "show", std::string(kRecordArguments) + "echo out; echo err >&2; exit 3\n");
  std::shared_ptr<ProgramOutput> output;
  runner.SetOutputHook([&](std::shared_ptr<ProgramOutput> opened) { output = opened; });
  bool finished = false;
  ASSERT_TRUE(runner.Start({(work / "show").string(), R"x( -a 'it'\''s here' "$(touch x)" ;)x",
                            work.string(), qorv::launcher::ShowState::kNormal, ""},
                           [&] { finished = true; }));
  ASSERT_TRUE(output);
  std::string seen;
  int exit_code = -1;
  output->Attach([&](const std::string& chunk) { seen += chunk; }, [&](int code) { exit_code = code; });
  ASSERT_TRUE(WaitUntil([&] { return finished; }));
  EXPECT_EQ(output->Text(), "out\nerr\n");
  EXPECT_EQ(seen, output->Text());
  EXPECT_EQ(exit_code, 3);
  EXPECT_EQ(Lines(work / "show.args"), (std::vector<std::string>{"-a", "it's here", "$(touch x)", ";"}));
  EXPECT_FALSE(fs::exists(work / "x"));
}

// Output through a pipe would end the program at its next write once the launcher has closed;
// the window follows a file instead.
TEST_F(ProgramRunnerTest, NormalWindowOutputGoesToAFileThatOutlivesTheLauncher) {
  fs::path temp = Folder("temp");
  fs::path work = Folder("work");
  WriteScript(work / "where", "if [ -p /dev/stdout ]; then echo pipe; else echo file; fi\n");
  std::shared_ptr<ProgramOutput> output;
  runner.SetOutputHook([&](std::shared_ptr<ProgramOutput> opened) { output = opened; });
  bool finished = false;
  ASSERT_TRUE(
      runner.Start({(work / "where").string(), "", work.string(), qorv::launcher::ShowState::kNormal, temp.string()},
                   [&] { finished = true; }));
  ASSERT_TRUE(WaitUntil([&] { return finished; }));
  ASSERT_TRUE(output);
  EXPECT_EQ(output->Text(), "file\n");
}

TEST_F(ProgramRunnerTest, MinimisedOutputIsAppendedToTheTempLog) {
  fs::path temp = Folder("temp");
  fs::path work = Folder("work");
  WriteScript(work / "talk", "echo \"said $1\"\n");
  fs::path log = ProgramRunner::LogFile(temp.string());
  EXPECT_EQ(log, temp / "Qorv_Ovanti.log");
  EXPECT_EQ(fs::path(ProgramRunner::LogFile((dir / "gone").string())).parent_path(),
            fs::path(QDir::tempPath().toStdString()));
  ASSERT_TRUE(runner.Start({(work / "talk").string(), " one", work.string(), qorv::launcher::ShowState::kMinimised,
                            temp.string()}));
  ASSERT_TRUE(WaitUntil([&] { return Lines(log).size() == 1; }));
  bool finished = false;
  ASSERT_TRUE(runner.Start({(work / "talk").string(), " two", work.string(), qorv::launcher::ShowState::kMinimised,
                            temp.string()},
                           [&] { finished = true; }));
  ASSERT_TRUE(WaitUntil([&] { return finished; }));
  EXPECT_EQ(Lines(log), (std::vector<std::string>{"said one", "said two"}));
}

TEST_F(ProgramRunnerTest, ProgramsThatCannotStartFail) {
  fs::path work = Folder("work");
  std::ofstream(work / "plain") << "not a program";
  WriteScript(work / "ok", "exit 0\n");
  EXPECT_FALSE(runner.Start({(work / "missing").string(), "", work.string(), qorv::launcher::ShowState::kNormal, ""}));
  EXPECT_FALSE(runner.Start({(work / "plain").string(), "", work.string(), qorv::launcher::ShowState::kNormal, ""}));
  EXPECT_FALSE(runner.Start({"", "", work.string(), qorv::launcher::ShowState::kMinimised, ""}));
  EXPECT_FALSE(
      runner.Start({(work / "ok").string(), "", (work / "gone").string(), qorv::launcher::ShowState::kNormal, ""}));
  EXPECT_FALSE(runner.StartBatch((work / "none.sh").string(), work.string(), qorv::launcher::ShowState::kNormal, ""));
}

// The launcher on the real platform layer.
class LauncherRunTest : public ProgramRunnerTest {
 protected:
  // The launcher works on the fixture's own parts, so it is declared after them: they are built
  // before it and destroyed after it.
  LauncherRunTest()
      : launcher({messages, runner, files, ini, random, dialogs}, qorv::platform::HostStyle()) {
    // FormCreate loads the paths from the settings file, so the test folders are assigned only
    // afterwards; the other way round they would be overwritten.
    launcher.FormCreate(Folder("start").string());
    errors = Folder("err dir's");
    streams = Folder("out $(x)");
    temp = Folder("tmp dir");
    launcher.state.paths.Error_Folder = errors.string();
    launcher.state.paths.Stream_Folder = streams.string();
    launcher.state.paths.TEMP_Folder = temp.string();
    // Short texts stand for the stream and its trace. Each script appends a word to what it
    // copies, so the final text shows which programs ran and in what order.
    std::ofstream(streams / "STREAM.263") << "clean";
    std::ofstream(streams / "STREAM.263.psnr") << "trace";
  }

  fs::path Clean() const { return streams / "STREAM.263"; }
  fs::path Damaged() const { return streams / "STREAMx.263"; }

  // A bit error generator script, and a decoder script that runs `on_summary`
  // with the summary file in $1 and its own call count in $n; minimised passes.
  void UseBatchScripts(const std::string& generator, const std::string& on_summary, int passes) {
    WriteScript(errors / "zekra", generator);
    fs::path decoder = Folder("dec") / "decoder";
    WriteScript(decoder,
                "n=$(( $(cat \"$0.calls\" 2>/dev/null || echo 0) + 1 )); echo $n > \"$0.calls\"\n"
                "while [ $# -gt 0 ]; do\n"
                "  if [ \"$1\" = -PA ]; then shift; " + on_summary + "; fi\n"
                "  shift\n"
                "done\n");
    launcher.state.paths.RDECODER_NAME = decoder.string();
    launcher.state.packet.PE_REP.Set(passes);
    launcher.state.packet.PE_Win_Show = false;
  }

  FakeMessages messages;
  FakeDialogs dialogs;
  qorv::platform::LocalFiles files;
  qorv::platform::IniFile ini;
  qorv::platform::ClockRandom random;
  qorv::launcher::Launcher launcher;
  fs::path errors, streams, temp;
};

TEST_F(LauncherRunTest, BothGeneratorsRunOneAfterTheOther) {
  // zekra takes its time; volmar must still see the whole damaged stream.
  WriteScript(errors / "zekra", std::string(kRecordArguments) +
                                    "sleep 0.3\ncat \"$4\" > \"$5\"\nprintf ' damaged' >> \"$5\"\n");
  // volmar takes its input from argument 4 and writes to argument 5. It therefore sees " damaged"
  // only if zekra had finished and its output had been moved to the input name.
  WriteScript(errors / "volmar", std::string(kRecordArguments) +
                                     "cat \"$4\" > \"$5\"\nprintf ' lost' >> \"$5\"\n");
  // A file left from an earlier run already has the name that zekra's output is moved to. It must
  // be replaced, because LocalFiles::Rename refuses an existing target.
  std::ofstream(streams / "STREAM.263o") << "stale";
  launcher.state.errors.ZEKRA = true;
  launcher.state.errors.VOLMAR = true;
  launcher.state.errors.Iseed_Spin.Set(7);
  launcher.state.errors.BER_Spin.Set(2.5);
  launcher.BitBtn2Click();
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(errors / "volmar.args"); }));
  // The argument file appears before volmar has written its stream, so the content needs a wait of
  // its own.
  ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile(Damaged()) == "clean damaged lost"; }));
  // The rate is passed as text with the exponent appended: 2.5 in the spin box becomes 2.5e-4.
  EXPECT_EQ(Lines(errors / "zekra.args"),
            (std::vector<std::string>{"7", "24000", "2.5e-4", Clean().string(), Damaged().string()}));
  // volmar's input is the stream name with an o appended, which holds zekra's output; its own
  // output goes back to the name zekra wrote first.
  EXPECT_EQ(Lines(errors / "volmar.args"),
            (std::vector<std::string>{"10", "24000", "10e-4", Clean().string() + "o",
                                      Damaged().string()}));
  EXPECT_EQ(ReadWholeFile(streams / "STREAM.263o"), "clean damaged");
  // The trace is copied beside the damaged stream under that stream's name.
  EXPECT_EQ(ReadWholeFile(streams / "STREAMx.263.psnr"), "trace");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LauncherRunTest, MissingOrUnrunnableGeneratorsAreReported) {
  // This file exists but has no execute permission, while zekra is missing altogether. Both give
  // the same kind of message, and the first failure does not keep the second from being reported.
  std::ofstream(errors / "volmar") << "no program";
  launcher.state.errors.ZEKRA = true;
  launcher.state.errors.VOLMAR = true;
  launcher.BitBtn2Click();
  EXPECT_EQ(messages.shown, (std::vector<std::string>{"ZEKRA not executed : File NAME error",
                                                      "VOLMAR not executed : File NAME error"}));
}

TEST_F(LauncherRunTest, BatchRunsEveryPassAndFillsTheSummary) {
  UseBatchScripts(std::string(kRecordArguments) + "cat \"$4\" > \"$5\"\n",
                  "echo '31.41592653 average' >> \"$1\"", 3);
  std::ofstream(temp / "PSNR.TXT") << "old\n";
  launcher.ER_MOREClick(0);
  ASSERT_TRUE(messages.shown.empty()) << messages.shown.front();
  ASSERT_TRUE(WaitUntil([&] { return Lines(temp / "PSNR.TXT").size() == 3; }));
  launcher.PSNR_UpdateClick();
  EXPECT_EQ(launcher.state.errors.PSNR_L, "31.41592");
  EXPECT_EQ(ReadWholeFile(Damaged()), "clean");
  EXPECT_EQ(ReadWholeFile(Damaged().string() + ".psnr"), "trace");
  // The batch runs in the TEMP folder.
  std::vector<std::string> arguments = Lines(temp / "zekra.args");
  ASSERT_EQ(arguments.size(), 5u);
  int seed = std::stoi(arguments[0]);
  EXPECT_GE(seed, 1);
  EXPECT_LE(seed, 99);
  EXPECT_FALSE(fs::exists(fs::current_path() / "x"));
}


// A decoder that writes no summary line on one pass must not shift the later
// passes' seeds: each pass's mark in the seed record ties the lines to it.
TEST_F(LauncherRunTest, PassWithoutASummaryLineKeepsTheLaterSeedsOnTheirPasses) {
  // Decoder call n writes "n.5 ..."; the third writes nothing.
  UseBatchScripts("echo \"$1\" >> given.seeds\ncat \"$4\" > \"$5\"\n",
                  "[ $n -eq 3 ] || echo \"$n.5 34 36 21 0\" >> \"$1\"", 5);
  launcher.ER_MOREClick(0);
  ASSERT_TRUE(messages.shown.empty()) << messages.shown.front();
  const fs::path record = temp / "PSNR.TXT.seeds";
  ASSERT_TRUE(WaitUntil([&] { return Lines(record).size() == 10; }, 30000)) << ReadWholeFile(record);

  const qorv::launcher::PassTable table =
      qorv::launcher::ReadPassTable(ReadWholeFile(temp / "PSNR.TXT"), ReadWholeFile(record));
  const std::vector<std::string> given = Lines(temp / "given.seeds");
  ASSERT_EQ(given.size(), 5u);
  ASSERT_EQ(table.rows.size(), 5u);
  for (int pass = 1; pass <= 5; ++pass) {
    const qorv::launcher::PassRow& row = table.rows[pass - 1];
    EXPECT_EQ(row.pass, pass);
    EXPECT_EQ(row.seed, std::stoll(given[pass - 1])) << "pass " << pass;
    EXPECT_EQ(row.stream, Damaged().string());
    if (pass == 3) {
      EXPECT_EQ(row.line_number, 0) << "a pass without a line";
      EXPECT_FALSE(row.figures);
    } else {
      ASSERT_TRUE(row.figures) << row.line;
      EXPECT_DOUBLE_EQ(row.figures->y, pass + 0.5);
    }
  }
  EXPECT_EQ(table.readable(), 4);
}

// The launcher with the kit's own generators and decoder in place of the scripts: a real
// stream damaged by zekra and then volmar, decoded with its PSNR in the summary file.
class RealGeneratorsTest : public LauncherRunTest {
 protected:
  // This runs after the base constructor, so it replaces the script folder and overwrites the
  // placeholder stream with a real one. The encoder's result is only stored, because googletest's
  // fatal assertions cannot be used in a constructor; the tests that need this stream check the
  // status first.
  RealGeneratorsTest() {
    launcher.state.paths.Error_Folder = QORV_BIN_DIR;
    launcher.state.paths.RDECODER_NAME = QORV_BIN_DIR "/qorvdec";
    encoded = RunProgram(QORV_BIN_DIR "/qorv",
                         {"-i", QORV_SOURCE_DIR "/samples/vtest.qcif", "-B", Clean().string(), "-a", "0",
                          "-b", "60", "-g", "1"},
                         streams);
  }

  // The average luminance PSNR of each summary line.
  std::vector<double> SummaryPsnr() {
    std::vector<double> values;
    // The first eight characters are also what the launcher shows in PSNR_L. std::stod throws on a
    // line that does not begin with a number, which fails the test.
    for (const std::string& line : Lines(temp / "PSNR.TXT")) values.push_back(std::stod(line.substr(0, 8)));
    return values;
  }

  // Waits for one summary line per pass of a batch, each a damaged but decoded PSNR.
  void ExpectPlausibleSummary(size_t passes) {
    // A fatal failure here leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well. On a timeout the log shows what the programs printed.
    ASSERT_TRUE(WaitUntil([&] { return Lines(temp / "PSNR.TXT").size() == passes; }, 60000))
        << ReadWholeFile(ProgramRunner::LogFile(temp.string()));
    for (double value : SummaryPsnr()) {
      // The batch draws its seeds at random, so no exact value can be expected; the bounds only
      // separate a plausible picture from a failed decode.
      EXPECT_GT(value, 8.0);
      EXPECT_LT(value, 60.0);
    }
  }

  ProgramResult encoded;
};

TEST_F(RealGeneratorsTest, BothGeneratorsDamageARealStreamThatDecodesWithItsPsnr) {
  ASSERT_EQ(encoded.status, 0) << encoded.out;
  launcher.state.errors.ZEKRA = true;
  launcher.state.errors.VOLMAR = true;
  launcher.state.errors.BER_Spin.Set(1.0);
  launcher.state.errors.P_BER_Spin.Set(10.0);
  launcher.BitBtn2Click();
  // Both generators log to the TEMP folder; volmar's summary line ends the run.
  const fs::path log = ProgramRunner::LogFile(temp.string());
  ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile(log).find("volmar: ") != std::string::npos; }, 30000))
      << ReadWholeFile(log);
  EXPECT_TRUE(messages.shown.empty());
  // volmar read zekra's output (renamed So) and wrote its own beside E.
  const std::string damaged = ReadWholeFile(Damaged());
  EXPECT_FALSE(damaged.empty());
  // Without this check a run that merely copied the stream would pass the rest of the test.
  EXPECT_NE(damaged, ReadWholeFile(Clean()));
  EXPECT_GT(fs::file_size(Clean().string() + "o"), 0u);
  EXPECT_TRUE(fs::exists(Damaged().string() + ".loss"));
  EXPECT_EQ(ReadWholeFile(Damaged().string() + ".psnr"), ReadWholeFile(Clean().string() + ".psnr"));

  // BitBtn2Click damages the stream but does not decode it, so the test runs the decoder itself.
  // Damage alone must not give a failing exit status.
  const ProgramResult decoded = RunProgram(QORV_BIN_DIR "/qorvdec",
                                           {"-I", Damaged().string(), "-o6", "-PA", (temp / "PSNR.TXT").string()},
                                           streams);
  EXPECT_EQ(decoded.status, 0) << decoded.err;
  const std::vector<double> psnr = SummaryPsnr();
  // The scratch folder starts without a summary, so this one decode must account for its only
  // line.
  ASSERT_EQ(psnr.size(), 1u);
  EXPECT_GT(psnr[0], 8.0);
  EXPECT_LT(psnr[0], 60.0);
}

TEST_F(RealGeneratorsTest, PacketLossBatchFillsTheSummaryWithOnePsnrPerPass) {
  ASSERT_EQ(encoded.status, 0) << encoded.out;
  launcher.state.errors.VOLMAR = true;
  launcher.state.errors.P_BER_Spin.Set(10.0);
  launcher.state.packet.PE_REP.Set(3);
  launcher.state.packet.PE_Win_Show = false;
  launcher.ER_MOREClick(1);
  ASSERT_TRUE(messages.shown.empty()) << messages.shown.front();
  ASSERT_NO_FATAL_FAILURE(ExpectPlausibleSummary(3));
  launcher.PSNR_UpdateClick();
  EXPECT_EQ(launcher.state.errors.PSNR_L, Lines(temp / "PSNR.TXT").back().substr(0, 8));
  EXPECT_TRUE(fs::exists(Damaged().string() + ".loss"));
  // Beside the summary, a line per pass with the seed volmar was given and the
  // stream decoded, then the mark each pass left after its decoder.
  ASSERT_TRUE(WaitUntil([&] { return Lines(temp / "PSNR.TXT.seeds").size() == 6; }));
  const std::vector<std::string> record = Lines(temp / "PSNR.TXT.seeds");
  for (int pass = 1; pass <= 3; ++pass) {
    std::istringstream words(record[pass - 1]);
    int number = 0, seed = 0;
    std::string stream;
    words >> number >> seed;
    std::getline(words >> std::ws, stream);  // the rest of the line, blanks and all
    EXPECT_EQ(number, pass);
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 99);
    EXPECT_EQ(stream, Damaged().string());
    EXPECT_NE(ReadWholeFile(temp / "PSNR.TXT.sh").find("/volmar' " + std::to_string(seed) + " 24000 10e-4 "),
              std::string::npos);
    EXPECT_EQ(record[2 + pass], std::to_string(pass) + " done " + std::to_string(pass));
  }
}

TEST_F(RealGeneratorsTest, CustomErrorBatchRunsTheRealEncoderOncePerSeed) {
  launcher.state.paths.RENCODER_NAME = QORV_BIN_DIR "/qorv";
  launcher.state.codec.Browser_Folder = QORV_SOURCE_DIR "/samples";
  launcher.FileListClick("vtest.qcif");
  launcher.state.encoder.IM_End.Set(30);
  launcher.state.encoder.C_key_Check = true;  // " -C " before " -9": the text stays as composed
  launcher.state.resilience.DP_check = true;
  launcher.DP_checkClick();
  launcher.SelectDpRadio(qorv::launcher::DpRadio::RDP_mode_1);
  launcher.state.custom.XXX_Check = true;
  launcher.state.custom.X_DCT_mode = true;
  launcher.state.packet.PE_REP.Set(2);
  launcher.state.packet.PE_Win_Show = false;
  fs::remove(Clean());  // the passes decode what their encoder line writes
  launcher.CE_MOREClick();
  ASSERT_TRUE(messages.shown.empty()) << messages.shown.front();
  // The stream folder's name holds shell syntax, so the encoder line must quote it.
  ASSERT_NO_FATAL_FAILURE(ExpectPlausibleSummary(2));
  ASSERT_TRUE(WaitUntil([&] { return Lines(temp / "PSNR.TXT.seeds").size() == 4; }));
  EXPECT_EQ(Lines(temp / "PSNR.TXT.seeds")[3], "2 done 2");
}

}  // namespace
}  // namespace qorv_test
