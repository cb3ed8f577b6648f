// Single generator runs, batch files of repeated runs and the PSNR summary.

#include <regex>

#include "support/launcher_fakes.h"

namespace qorv_test {
namespace {

using ErrorRunTest = LauncherTest;

// Default arguments of a single run. The rate is the spin value with "e-4" appended as text, so 1
// becomes 1e-4 here and 10 becomes 10e-4 below. The leading space is part of the string that the
// launcher passes on.
constexpr const char* kZekraParams = " 10 24000 1e-4 /out/STREAM.263 /out/STREAMx.263";
constexpr const char* kVolmarParams = " 10 24000 10e-4 /out/STREAM.263o /out/STREAMx.263";

TEST_F(ErrorRunTest, NeitherGeneratorDoesNothing) {
  launcher.BitBtn2Click();
  EXPECT_TRUE(programs.started.empty());
  EXPECT_TRUE(files.log.empty());
}

TEST_F(ErrorRunTest, BitErrorRunCopiesTheTraceAndStartsZekraMinimised) {
  launcher.state.errors.ZEKRA = true;
  launcher.state.errors.BER_Spin.Set(0.5);
  // The trace has to lie beside the damaged stream under that stream's name, so it is copied from
  // STREAM.263.psnr to STREAMx.263.psnr.
  files.files["/out/STREAM.263.psnr"] = "trace";
  launcher.BitBtn2Click();
  ASSERT_EQ(programs.started.size(), 1u);
  EXPECT_EQ(programs.started[0].program, "/err/zekra");
  EXPECT_EQ(programs.started[0].parameters, " 10 24000 0.5e-4 /out/STREAM.263 /out/STREAMx.263");
  EXPECT_EQ(programs.started[0].working_folder, "/err");
  EXPECT_EQ(programs.started[0].show, qorv::launcher::ShowState::kMinimised);
  EXPECT_EQ(files.files["/out/STREAMx.263.psnr"], "trace");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ErrorRunTest, MissingTraceIsNotCopiedAndFailedCopyIsReported) {
  launcher.state.errors.ZEKRA = true;
  launcher.BitBtn2Click();
  // No trace exists on this first click, so there is no copy and no file operation, yet the
  // generator starts. That start is the first of the two counted at the end.
  EXPECT_TRUE(files.log.empty());
  files.files["/out/STREAM.263.psnr"] = "trace";
  files.copy_fails = true;
  launcher.BitBtn2Click();
  EXPECT_EQ(messages.shown, std::vector<std::string>{"not copy for file : /out/STREAM.263.psnr"});
  EXPECT_EQ(programs.started.size(), 2u);  // the generator still runs
}

TEST_F(ErrorRunTest, PacketLossAloneRenamesTheCleanStreamReplacingAnOldSo) {
  launcher.state.errors.VOLMAR = true;
  files.files["/out/STREAM.263"] = "clean";
  // The packet loss generator reads the name ending in "o" and writes STREAMx.263. A leftover file
  // under that name must give way, or the run would damage an old stream.
  files.files["/out/STREAM.263o"] = "stale";
  launcher.BitBtn2Click();
  EXPECT_EQ(files.files["/out/STREAM.263o"], "clean");
  // The stream is moved, not copied, so the clean name is gone afterwards.
  EXPECT_FALSE(files.Exists("/out/STREAM.263"));
  ASSERT_EQ(programs.started.size(), 1u);
  EXPECT_EQ(programs.started[0].program, "/err/volmar");
  EXPECT_EQ(programs.started[0].parameters, kVolmarParams);
  EXPECT_EQ(programs.started[0].show, qorv::launcher::ShowState::kMinimised);
}

TEST_F(ErrorRunTest, BothGeneratorsWaitForTheBitErrorRunBeforeTheRename) {
  launcher.state.errors.ZEKRA = true;
  launcher.state.errors.VOLMAR = true;
  // One click starts a chain: zekra writes STREAMx.263, that file is renamed to STREAM.263o, and
  // volmar reads it and writes STREAMx.263 again. The second half hangs on the end of the first
  // program, so only one start is seen here.
  launcher.BitBtn2Click();
  ASSERT_EQ(programs.started.size(), 1u);
  EXPECT_EQ(programs.started[0].parameters, kZekraParams);
  EXPECT_TRUE(files.log.empty());  // nothing renamed while zekra still writes E

  // The fake starts no real program, so the output is put in place by hand before FinishAll
  // reports the end of the run.
  files.files["/out/STREAMx.263"] = "damaged";  // what zekra wrote
  programs.FinishAll();
  EXPECT_EQ(files.files["/out/STREAM.263o"], "damaged");
  ASSERT_EQ(programs.started.size(), 2u);
  EXPECT_EQ(programs.started[1].program, "/err/volmar");
  EXPECT_EQ(programs.started[1].parameters, kVolmarParams);
}

TEST_F(ErrorRunTest, GeneratorsThatCannotStartAreReported) {
  launcher.state.errors.ZEKRA = true;
  launcher.state.errors.VOLMAR = true;
  programs.start_succeeds = false;
  launcher.BitBtn2Click();
  // Both messages come from the one click, without FinishAll: a bit error run that did not start
  // leaves nothing to wait for, and the packet loss run is still tried.
  EXPECT_EQ(messages.shown, (std::vector<std::string>{"ZEKRA not executed : File NAME error",
                                                      "VOLMAR not executed : File NAME error"}));
}

class BatchTest : public LauncherTest {
 protected:
  // Reads the Posix batch file; at() throws if no batch was written, which fails the test at once.
  // getline yields the blank line that closes a pass but no extra piece after the final newline,
  // so the line counts below come out exact.
  std::vector<std::string> BatchLines() {
    std::vector<std::string> lines;
    std::istringstream in(files.files.at("/tmp/q/PSNR.TXT.sh"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The seed of each pass from its generator line.
  std::vector<int> Seeds(const std::regex& line) {
    std::vector<int> seeds;
    for (const std::string& text : BatchLines()) {
      std::smatch match;
      // regex_match needs the whole line to fit, so copy, decoder and mark lines add nothing.
      // Group 1 of the given expression must be the seed.
      if (std::regex_match(text, match, line)) seeds.push_back(std::stoi(match[1]));
    }
    return seeds;
  }
};

// In the batch form the program and stream paths are quoted even without a space in them, unlike
// the arguments of a single run.
const std::regex kZekraLine(R"('/err/zekra' (\d+) 24000 1e-4 '/out/STREAM.263' '/out/STREAMx.263')");

TEST_F(BatchTest, BitErrorBatchHasTenPassesOfFiveLines) {
  // Old content shows that the summary is emptied when the batch is composed, before it runs; the
  // marks in the seed record depend on its line count.
  files.files["/tmp/q/PSNR.TXT"] = "old results";
  launcher.ER_MOREClick(0);
  std::vector<std::string> lines = BatchLines();
  ASSERT_EQ(lines.size(), 1u + 10 * 5);
  EXPECT_EQ(lines[0], "#!/bin/sh");
  for (int pass = 0; pass < 10; ++pass) {
    EXPECT_TRUE(std::regex_match(lines[1 + 5 * pass], kZekraLine)) << lines[1 + 5 * pass];
    EXPECT_EQ(lines[2 + 5 * pass], "cp '/out/STREAM.263.psnr'  '/out/STREAMx.263.psnr'");
    EXPECT_EQ(lines[3 + 5 * pass],
              "'/bin/rdec'  -v1 -o6 -I '/out/STREAMx.263'   -PA '/tmp/q/PSNR.TXT'");
    // The pass's mark in the seed record: the summary's line count after its decoder.
    EXPECT_EQ(lines[4 + 5 * pass], "echo " + std::to_string(pass + 1) +
                                       " done $(wc -l < '/tmp/q/PSNR.TXT') >> '/tmp/q/PSNR.TXT.seeds'");
    EXPECT_EQ(lines[5 + 5 * pass], "");
  }
  std::vector<int> seeds = Seeds(kZekraLine);
  ASSERT_EQ(seeds.size(), 10u);
  for (int seed : seeds) {
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 99);
  }
  // The generator is reseeded once for the whole batch, not per pass, and then asked for one
  // number per pass. The bound of 99 goes with seeds from 1 to 99.
  EXPECT_EQ(random.reseeds, 1);
  EXPECT_EQ(random.bounds, std::vector<int>(10, 99));
  EXPECT_EQ(files.files["/tmp/q/PSNR.TXT"], "");  // emptied first
  ASSERT_EQ(programs.batches.size(), 1u);
  EXPECT_EQ(programs.batches[0].file, "/tmp/q/PSNR.TXT.sh");
  EXPECT_EQ(programs.batches[0].folder, "/tmp/q");
  EXPECT_EQ(programs.batches[0].show, qorv::launcher::ShowState::kNormal);

  // The batch was handed to the fake and not run, so the summary is still empty and so is the
  // caption.
  launcher.PSNR_UpdateClick();
  EXPECT_EQ(launcher.state.errors.PSNR_L, "");
}

TEST_F(BatchTest, PacketLossBatchInDaxModeUsesVolmarAndTheDaxDecoder) {
  // Dax mode swaps the decoder from /bin/rdec to /bin/dec. The argument 1 of ER_MOREClick picks
  // volmar and its own rate spin, P_BER_Spin.
  launcher.R_Dax_SwitchOff();
  launcher.state.packet.PE_From.Set(40);
  launcher.state.packet.PE_End.Set(40);
  launcher.state.packet.PE_REP.Set(3);
  launcher.state.packet.PE_Win_Show = false;
  launcher.state.errors.P_BER_Spin.Set(2.5);
  launcher.ER_MOREClick(1);
  std::vector<std::string> lines = BatchLines();
  ASSERT_EQ(lines.size(), 1u + 3 * 5);
  for (int pass = 0; pass < 3; ++pass) {
    // Unlike a single packet loss run, the batch line reads STREAM.263 under its own name: there
    // is no rename, so the same clean stream serves all three passes.
    EXPECT_EQ(lines[1 + 5 * pass],
              "'/err/volmar' 40 24000 2.5e-4 '/out/STREAM.263' '/out/STREAMx.263'");
    EXPECT_EQ(lines[3 + 5 * pass],
              "'/bin/dec'  -v1 -o6 -I '/out/STREAMx.263'   -PA '/tmp/q/PSNR.TXT'");
  }
  EXPECT_TRUE(random.bounds.empty());  // From = to needs no draw
  EXPECT_EQ(programs.batches.at(0).show, qorv::launcher::ShowState::kMinimised);
}

TEST_F(BatchTest, RefusedOptionsWriteNothing) {
  // A cancelled options window is silent, while an empty output name or a From above to gives a
  // message. Both kinds of batch are tried with the same options, which doubles the expected
  // number of messages.
  struct Case {
    bool start;
    std::string psnr_out;
    int from, to;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {false, "PSNR.TXT", 1, 100, {}},
      {true, "", 1, 100, {"Insert correct Output File NAME !"}},
      {true, "PSNR.TXT", 60, 50, {"Iseed value : From must not be greater than to !"}},
  };
  for (const Case& c : cases) {
    messages.shown.clear();
    dialogs.packet_start = c.start;
    launcher.state.errors.PSNR_out = c.psnr_out;
    launcher.state.packet.PE_From.Set(c.from);
    launcher.state.packet.PE_End.Set(c.to);
    launcher.ER_MOREClick(0);
    launcher.CE_MOREClick();
    EXPECT_EQ(messages.shown.size(), 2 * c.messages.size());
    if (!c.messages.empty()) {
      EXPECT_EQ(messages.shown[0], c.messages[0]);
    }
  }
  // The log is not cleared between cases, so this covers all three: a refusal comes before the
  // summary is emptied.
  EXPECT_TRUE(files.log.empty());
  EXPECT_TRUE(programs.batches.empty());
}

TEST_F(BatchTest, UnwritableSummaryOrSeedRecordStopsTheBatch) {
  // Both files are needed before the batch may run: the decoder writes into the summary and the
  // seed record ties results to seeds. A failure on either one must leave no batch file behind and
  // start nothing.
  for (const char* unwritable : {"/tmp/q/PSNR.TXT", "/tmp/q/PSNR.TXT.seeds"}) {
    messages.shown.clear();
    files.unwritable = unwritable;
    launcher.ER_MOREClick(0);
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Cannot write " + std::string(unwritable)});
    EXPECT_FALSE(files.Exists("/tmp/q/PSNR.TXT.sh"));
    EXPECT_TRUE(programs.batches.empty());
  }
}

TEST_F(BatchTest, CustomErrorBatchPutsEachSeedIntoTheCustomErrorArguments) {
  launcher.state.resilience.DP_check = true;
  // Setting the field stands for the tick, and the click handler then runs as it would after a
  // real click. Custom errors belong to data partitioning, so that box goes first.
  launcher.DP_checkClick();
  launcher.state.custom.XXX_Check = true;
  launcher.state.custom.X_MV_mode = true;
  launcher.state.encoder.BitStream_FNAME = "RUN.263";
  launcher.CE_MOREClick();
  std::vector<std::string> lines = BatchLines();
  ASSERT_EQ(lines.size(), 1u + 10 * 5);
  // After " -1" come the mode digits, the One_Check digit, the start, the seed and the
  // probability. The seed is captured there and again as the extra last word of the line.
  const std::regex encoder_line(
      R"('/bin/renc' -i /seq/news.qcif -a 0 -b 1000 -B /out/RUN.263 -x 2 -Z 30 -g 1 -9 0 1)"
      R"( -1 000010 0 0 (\d+) 1   (\d+) )");
  for (int pass = 0; pass < 10; ++pass) {
    // This text counts passes from 0, while the mark after the decoder counts from 1.
    EXPECT_EQ(lines[1 + 5 * pass], "echo " + std::to_string(pass) + "  pass");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[2 + 5 * pass], match, encoder_line)) << lines[2 + 5 * pass];
    EXPECT_EQ(match[1], match[2]);  // the drawn seed, in the " -1" seed position
    int seed = std::stoi(match[1]);
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 99);
    // No generator runs in this batch. The encoder makes the errors itself, so the decoder reads
    // the encoder's own output, RUN.263, and not STREAMx.263.
    EXPECT_EQ(lines[3 + 5 * pass],
              "'/bin/rdec'  -v1 -o6 -I '/out/RUN.263'   -PA '/tmp/q/PSNR.TXT'");
    EXPECT_TRUE(lines[4 + 5 * pass].starts_with("echo " + std::to_string(pass + 1) + " done ")) << lines[4 + 5 * pass];
    EXPECT_EQ(lines[5 + 5 * pass], "");
  }
  EXPECT_EQ(random.bounds.size(), 10u);
}

TEST_F(BatchTest, CustomErrorBatchKeepsTheComposedTextAndChangesOnlyTheSeedWord) {
  launcher.state.resilience.DP_check = true;
  launcher.DP_checkClick();
  launcher.state.custom.XXX_Check = true;
  launcher.state.custom.X_DCT_mode = true;
  // With start and seed both 10, replacing the first matching number in the text would change the
  // start. The seed has to be found by its position.
  launcher.state.custom.X_START_Spin.Set(10);  // the same number as the seed spin
  launcher.state.encoder.C_key_Check = true;   // " -C " then " -t ...": two spaces
  launcher.state.encoder.T_Key_Check = true;
  launcher.state.encoder.K_Key_Check = true;   // "fs" is a word, not a path
  launcher.state.paths.Stream_Folder = "/my out";
  launcher.state.packet.PE_REP.Set(3);
  std::string composed = Encoder();
  // These checks pin the tricky parts before the batch is composed: equal numbers side by side, a
  // quoted path with a space, and a double space. Splitting and joining the words again would lose
  // the last two.
  ASSERT_TRUE(composed.ends_with(" -1 000001 0 10 10 1")) << composed;
  ASSERT_NE(composed.find(" -B '/my out/STREAM.263' "), std::string::npos) << composed;
  ASSERT_NE(composed.find(" -C  -t /tmp/q/TRACE.INTRA -K fs 500 "), std::string::npos) << composed;
  launcher.CE_MOREClick();

  std::vector<std::string> lines = BatchLines();
  ASSERT_EQ(lines.size(), 1u + 3 * 5);
  // The composed text ends in "10 1", seed and probability, which is 4 characters. Cutting them
  // off leaves a head ending in "0 10 " that has to reappear unchanged in each pass.
  std::string head = "'/bin/renc'" + composed.substr(0, composed.size() - 4);  // up to the seed
  for (int pass = 0; pass < 3; ++pass) {
    const std::string& line = lines[2 + 5 * pass];
    ASSERT_TRUE(line.starts_with(head)) << line;
    std::smatch match;
    const std::string tail = line.substr(head.size());
    // The rest of the line is the new seed, the unchanged probability and the seed once more, for
    // example "57 1   57 ".
    ASSERT_TRUE(std::regex_match(tail, match, std::regex(R"((\d+) 1   (\d+) )"))) << line;
    EXPECT_EQ(match[1], match[2]);
  }
}

TEST_F(BatchTest, SeedRecordHoldsEachPassSeedInPassOrder) {
  launcher.state.packet.PE_REP.Set(4);
  launcher.ER_MOREClick(1);
  // The seeds are read from the batch lines, so the record is compared with what the generator
  // will really be given.
  std::vector<int> seeds = Seeds(std::regex(R"('/err/volmar' (\d+) .*)"));
  ASSERT_EQ(seeds.size(), 4u);
  std::string record;
  for (int pass = 0; pass < 4; ++pass)
    record += std::to_string(pass + 1) + " " + std::to_string(seeds[pass]) + " /out/STREAMx.263\n";
  EXPECT_EQ(files.files.at("/tmp/q/PSNR.TXT.seeds"), record);
  EXPECT_EQ(launcher.SeedRecord(), "/tmp/q/PSNR.TXT.seeds");

  // Composed again, the record is replaced with the new batch's seeds.
  launcher.state.packet.PE_From.Set(7);
  // Equal bounds fix the seed at 7, which makes the whole second record predictable.
  launcher.state.packet.PE_End.Set(7);
  launcher.state.packet.PE_REP.Set(2);
  launcher.state.resilience.DP_check = true;
  launcher.state.custom.XXX_Check = true;
  launcher.CE_MOREClick();
  // Two lines instead of four show replacement, not appending. The stream is now STREAM.263, since
  // a custom error batch decodes the encoder's output.
  EXPECT_EQ(files.files.at("/tmp/q/PSNR.TXT.seeds"), "1 7 /out/STREAM.263\n2 7 /out/STREAM.263\n");
}

TEST_F(BatchTest, CustomErrorBatchStopsWhenTheEncoderParametersFail) {
  // No such file exists in the fake, so composing the encoder arguments fails. That must happen
  // before any file is touched, or an earlier summary would be lost to a batch that cannot run.
  PickSource("/seq", "gone.qcif");
  launcher.CE_MOREClick();
  EXPECT_EQ(messages.shown, std::vector<std::string>{"Select correct Filename.."});
  EXPECT_TRUE(files.log.empty());
  EXPECT_TRUE(programs.batches.empty());
}

TEST_F(BatchTest, SummaryCaptionShowsTheStartOfTheLastLine) {
  // A missing file and an empty one differ: the first leaves the caption alone, the second clears
  // it. The last line is cut to 8 characters, and a final newline does not start another line.
  struct Case {
    std::optional<std::string> content;
    std::string caption;
  };
  const Case cases[] = {
      {std::nullopt, "00000000"},  // missing: the caption stays
      {"", ""},
      {"31.5\n123456789012\n", "12345678"},
      {"first\n", "first"},
  };
  for (const Case& c : cases) {
    // Set again for each case, so that an unchanged caption can be told from one that was written.
    launcher.state.errors.PSNR_L = "00000000";
    files.files.erase("/tmp/q/PSNR.TXT");
    if (c.content) files.files["/tmp/q/PSNR.TXT"] = *c.content;
    launcher.PSNR_UpdateClick();
    EXPECT_EQ(launcher.state.errors.PSNR_L, c.caption) << c.content.value_or("<missing>");
  }
}

class WindowsBatchTest : public LauncherTest {
 protected:
  // The base class gets the Windows style, then each path the tests use is replaced by one with
  // backslashes. The source file must exist in the fake before it is picked, or the encoder
  // arguments would be refused.
  WindowsBatchTest() : LauncherTest(qorv::launcher::PlatformStyle::Windows()) {
    files.files["C:\\seq\\news.qcif"] = "";
    PickSource("C:\\seq", "news.qcif");
    launcher.state.paths.Stream_Folder = "C:\\out";
    launcher.state.paths.TEMP_Folder = "C:\\tmp";
    launcher.state.paths.Error_Folder = "C:\\err";
    launcher.state.paths.RDECODER_NAME = "C:\\bin\\rdec.exe";
  }
};

TEST_F(WindowsBatchTest, BatchKeepsTheCommandInterpreterForm) {
  launcher.state.packet.PE_From.Set(7);
  launcher.state.packet.PE_End.Set(7);
  launcher.state.packet.PE_REP.Set(1);
  launcher.ER_MOREClick(0);
  // There is no interpreter line, and lines end in CR LF. In a batch file the loop variable needs
  // a doubled percent sign, and the caret keeps the pipe for the command inside the brackets.
  // Piping into find makes it print the bare line count without a file name.
  EXPECT_EQ(files.files.at("C:\\tmp\\PSNR.TXT.bat"),
            "C:\\err\\ZEKRA.EXE 7 24000 1e-4 C:\\out\\STREAM.263 C:\\out\\STREAMx.263\r\n"
            "copy \"C:\\out\\STREAM.263.psnr\"  \"C:\\out\\STREAMx.263.psnr\"\r\n"
            "C:\\bin\\rdec.exe  -v1 -o6 -I C:\\out\\STREAMx.263   -PA C:\\tmp\\PSNR.TXT\r\n"
            // "2>>" would redirect the error channel, so the redirection comes first.
            "for /f %%n in ('type \"C:\\tmp\\PSNR.TXT\" ^| find /c /v \"\"') do >>\"C:\\tmp\\PSNR.TXT.seeds\" echo 1 done %%n\r\n"
            "\r\n");
  // The same style decides the quoting of the encoder arguments: backslashes and drive letters
  // stay bare.
  EXPECT_EQ(Encoder(), " -i C:\\seq\\news.qcif -a 0 -b 1000 -B C:\\out\\STREAM.263 -x 2 -Z 30");
}

}  // namespace
}  // namespace qorv_test
