// The encoder and decoder parameter texts and the review step.

#include "support/launcher_fakes.h"

namespace qorv_test {
namespace {

using EncoderParamsTest = LauncherTest;

// Text composed while no optional switch is on. It starts with a space, and the tests for added
// options expect their text straight after it, so a changed default shows up in nearly every
// encoder test.
constexpr const char* kDefaults = " -i /seq/news.qcif -a 0 -b 1000 -B /out/STREAM.263 -x 2 -Z 30";

TEST_F(EncoderParamsTest, DefaultsGiveTheShortestText) { EXPECT_EQ(Encoder(), kDefaults); }

// Options switched on without a value of their own show the starting ones: -s 15, -I 10 and -F 10.
// The rest is derived: coding format index 0 gives -x 1, one above the index, and a bit rate of 64
// becomes -r 64000. The option -C carries a trailing space, so two spaces stand before -t.
TEST_F(EncoderParamsTest, OptionsAppearInTheirOrder) {
  qorv::launcher::EncoderPage& e = launcher.state.encoder;
  e.IM_Start.Set(5);
  e.IM_End.Set(2000);  // clamped to 1000
  e.O_Key_Check = true;
  e.CodingForm_Box = 0;
  e.S_But = true;
  e.Q_But = true;
  e.QP_Spin.Set(12);
  e.I_But = true;
  e.R_But = true;
  e.BitRate_Spin.Set(64);
  e.SS_But = true;
  e.Reference_Frame_Rate = qorv::launcher::FrameRateRadio::RFR_25;
  e.F_But = true;
  e.U_But = true;
  e.U_key_Spin.Set(30);
  e.G_But = true;
  e.G_Key_Spin.Set(3);
  e.W_Key_Check = true;
  e.C_key_Check = true;
  e.T_Key_Check = true;
  EXPECT_EQ(Encoder(),
            " -i /seq/news.qcif -a 5 -b 1000 -B /out/STREAM.263 -o /tmp/q/OUT.RAW -x 1 -s 15"
            " -q 12 -I 10 -r 64000 -S 2 -Z 25 -F 10 -U 30 -g 3 -w /tmp/q/DIFF.RAW -C "
            " -t /tmp/q/TRACE.INTRA");
}

// The rate is switched on but its spin keeps the starting value, so the switch alone must not add
// -r.
TEST_F(EncoderParamsTest, ZeroBitRateEmitsNoRate) {
  launcher.state.encoder.R_But = true;
  EXPECT_EQ(Encoder(), kDefaults);
}

// The click handler resets the spin from 7 to 1, which is checked before any text is composed.
TEST_F(EncoderParamsTest, DataPartitioningForcesSyncAfterEveryGob) {
  launcher.state.encoder.G_But = false;
  launcher.state.encoder.G_Key_Spin.Set(7);
  launcher.state.resilience.DP_check = true;
  launcher.DP_checkClick();
  EXPECT_EQ(launcher.state.encoder.G_Key_Spin.value, 1);
  // The group is switched on and 9 is set after the handler has run. The text must still say -g 1,
  // and say it once, so composing cannot rely on the handler having corrected the spin.
  launcher.state.encoder.G_But = true;
  launcher.state.encoder.G_Key_Spin.Set(9);
  EXPECT_EQ(Encoder(), std::string(kDefaults) + " -g 1 -9 0 1");
  EXPECT_FALSE(launcher.View("G_Key_Spin").enabled);
}

// Both switches are set before the mode changes. Only -U disappears, while -C stays with its
// trailing space.
TEST_F(EncoderParamsTest, DaxModeNeverEmitsIntraUpdateButKeepsHeaderExtension) {
  launcher.state.encoder.U_But = true;
  launcher.state.encoder.C_key_Check = true;
  launcher.R_Dax_SwitchOff();
  EXPECT_EQ(Encoder(), std::string(kDefaults) + " -C ");
}

// The extension is compared without regard to case, and the file must exist as well. The last name
// is a filter pattern left in place of a file, which fails like a missing one. All refusals share
// one message.
TEST_F(EncoderParamsTest, SourceMustExistAndBeQcifOrSqcif) {
  struct Case {
    const char* name;
    bool exists;
    bool accepted;
  };
  const Case cases[] = {{"NEWS.QCIF", true, true},  {"clip.sqcif", true, true},
                        {"clip.263", true, false},  {"gone.qcif", false, false},
                        {"*.sqcif;*.qcif;*.263", false, false}};
  for (const Case& c : cases) {
    // Messages pile up in the fake, so each case starts from an empty list; an accepted source
    // must add none.
    messages.shown.clear();
    if (c.exists) files.files[std::string("/seq/") + c.name] = "";
    PickSource("/seq", c.name);
    EXPECT_EQ(launcher.BuildEncoderParams().has_value(), c.accepted) << c.name;
    EXPECT_EQ(messages.shown, c.accepted ? std::vector<std::string>{}
                                         : std::vector<std::string>{"Select correct Filename.."})
        << c.name;
  }
}

// The steps build on one another. Fixed-size slices need no file, the second shape does, and the
// order then turns rs into ra. The bare file name is placed in the /tmp/q folder when the text is
// composed.
TEST_F(EncoderParamsTest, SliceOptions) {
  qorv::launcher::EncoderPage& e = launcher.state.encoder;
  e.K_Key_Check = true;
  EXPECT_EQ(Encoder(), std::string(kDefaults) + " -K fs 500");  // no file name needed
  e.Slice_Shape = qorv::launcher::SliceShapeRadio::K_2_Switch;
  // A missing definition file fails the whole composition instead of dropping -K, and gives
  // exactly one message.
  EXPECT_EQ(Encoder(), "<failed>");
  EXPECT_EQ(messages.shown,
            std::vector<std::string>{"Missing NAME of Slice structure definition FILE!"});
  e.SK_FNAME = "rings.sds";
  EXPECT_EQ(Encoder(), std::string(kDefaults) + " -K rs /tmp/q/rings.sds");
  e.Slice_Order = qorv::launcher::SliceOrderRadio::K22_Switch;
  EXPECT_EQ(Encoder(), std::string(kDefaults) + " -K ra /tmp/q/rings.sds");
  // Fixed slices disable Annex K slices.
  launcher.state.resilience.SSlice = true;
  EXPECT_FALSE(launcher.View("K_Key_Check").enabled);
  EXPECT_EQ(Encoder().find(" -K"), std::string::npos);
}

// The partitioning flag is set here without its click handler, yet -g 1 still appears: composing
// adds it by itself. The -1 argument must come after the complete -9 argument.
TEST_F(EncoderParamsTest, CustomErrorsFollowTheDpArgument) {
  launcher.state.resilience.DP_check = true;
  launcher.state.custom.XXX_Check = true;
  launcher.state.custom.X_PHEAD_mode = true;
  EXPECT_EQ(Encoder(), std::string(kDefaults) + " -g 1 -9 0 1 -1 100000 0 0 10 1");
}

// Quoting follows the shell: a single quote inside the path closes the quoted part, is written
// escaped, and opens it again, so it's becomes it'\''s. Paths that need no quotes, like the
// output, stay bare.
TEST_F(EncoderParamsTest, PathsWithSpacesAreQuoted) {
  files.files["/my seq/it's.qcif"] = "";
  PickSource("/my seq", "it's.qcif");
  EXPECT_EQ(Encoder(), R"( -i '/my seq/it'\''s.qcif' -a 0 -b 1000 -B /out/STREAM.263 -x 2 -Z 30)");
}

// Two starts are collected before checking: first with the reference encoder and a normal window,
// then in Dax mode with the window switched off. The working folder is the program's own path up
// to and including the last slash.
TEST_F(EncoderParamsTest, StartUsesTheProgramOfTheModeAndItsFolder) {
  launcher.StartEncoderClick();
  launcher.R_Dax_SwitchOff();
  launcher.state.encoder.EN_Win_show = false;
  launcher.StartEncoderClick();
  ASSERT_EQ(programs.started.size(), 2u);
  EXPECT_EQ(programs.started[0].program, "/bin/renc");
  EXPECT_EQ(programs.started[0].working_folder, "/bin/");
  EXPECT_EQ(programs.started[0].parameters, kDefaults);
  EXPECT_EQ(programs.started[0].show, qorv::launcher::ShowState::kNormal);
  EXPECT_EQ(programs.started[1].program, "/bin/enc");
  EXPECT_EQ(programs.started[1].show, qorv::launcher::ShowState::kMinimised);
}

// A refused source must stop the start itself, not launch the encoder with an empty or partial
// text.
TEST_F(EncoderParamsTest, FailedCompositionStartsNothing) {
  PickSource("/seq", "missing.qcif");
  launcher.StartEncoderClick();
  EXPECT_TRUE(programs.started.empty());
}

// The reviewed line is the program, " >> " and the parameters. What follows ">>" is used only if
// ">>" stands at the third character or later: "ab>>" gives empty parameters, while "x>>" falls
// back to the composed text. The program never comes from the edited line, so "x >> ..." still
// starts /bin/renc.
TEST_F(EncoderParamsTest, ReviewLineDecidesTheParameters) {
  struct Case {
    std::optional<std::string> edited;
    std::optional<std::string> started;
  };
  const Case cases[] = {
      {"x >> -i a.qcif", " -i a.qcif"},
      {">> -i a.qcif", kDefaults},
      {"x>> -i a.qcif", kDefaults},  // ">>" at the second character
      {"no separator", kDefaults},
      {"ab>>", ""},
      {std::nullopt, std::nullopt},  // closed without "Go!!!"
  };
  launcher.state.encoder.EN_Param_Show = true;
  for (const Case& c : cases) {
    programs.started.clear();
    dialogs.reviewed.clear();
    dialogs.review_answer = c.edited;
    launcher.StartEncoderClick();
    // Each round must offer the freshly composed text again: an edit from the case before is not
    // kept.
    EXPECT_EQ(dialogs.reviewed, std::vector<std::string>{std::string("/bin/renc >> ") + kDefaults});
    if (!c.started) {
      EXPECT_TRUE(programs.started.empty());
      continue;
    }
    ASSERT_EQ(programs.started.size(), 1u);
    EXPECT_EQ(programs.started[0].program, "/bin/renc");
    EXPECT_EQ(programs.started[0].parameters, *c.started) << c.edited.value_or("");
  }
}

// -o, -F, -w and -t make the kit's encoder stop with "Illegal option": with
// qorv as the encoder of the mode their controls are disabled, with a hint
// saying why, and never emitted; with another encoder they work as before.
TEST_F(EncoderParamsTest, OptionsTheKitEncoderRefusesAreOffForItAlone) {
  const std::string usage = "\n H.263 coder\nUsage:\tqorv [options] -i <filename> [more options]\n";
  struct Case {
    const char* encoder;
    std::string program_file;  // what the program file holds
    bool reference_mode;
    bool kit;
  };
  // The literals are split after \x7f because E is a hexadecimal digit and would otherwise be read
  // as part of the escape. A name matches only as qorv, in any case and with an optional .exe;
  // otherwise the usage line in the program file decides.
  const Case cases[] = {
      {"/kit/bin/qorv", "", true, true},
      {"/kit/bin/QORV.EXE", "", true, true},
      {"/opt/renamed-encoder", "\x7f" "ELF..." + usage, true, true},  // known by its usage line
      {"/bin/renc", "\x7f" "ELF another encoder", true, false},
      {"/kit/bin/qorvdec", "", true, false},
      {"/kit/bin/qorv.sh", "", true, false},
      {"/kit/bin/qorv", "", false, false},  // Dax mode starts its own encoder, /bin/enc
  };
  // Each refused option is covered with its check box and the controls that belong to it, such as
  // the file name or the spin.
  const char* refused[] = {"O_Key_Check", "Rec_FNAME", "W_Key_Check", "Diff_FNAME", "T_Key_Check",
                           "TRACE_FNAME", "F_But",     "F_Label",     "F_key_Spin"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoder);
    // Every case picks its program in reference mode, so the path goes to that mode's encoder; the
    // switch to Dax mode comes only afterwards.
    launcher.R_Dax_SwitchOn();
    files.files[c.encoder] = c.program_file;
    launcher.ENCODER_NAMEAfterDialog(c.encoder, true);
    if (!c.reference_mode) launcher.R_Dax_SwitchOff();
    qorv::launcher::EncoderPage& e = launcher.state.encoder;
    // The switches are forced on even where the controls are disabled, so the options must be held
    // back when the text is composed, not just by the page.
    e.O_Key_Check = e.W_Key_Check = e.T_Key_Check = e.F_But = true;
    EXPECT_EQ(launcher.KitEncoder(), c.kit);
    for (const char* control : refused) {
      const qorv::launcher::ControlView view = launcher.View(control);
      EXPECT_EQ(view.enabled, !c.kit) << control;
      EXPECT_EQ(view.hint.value_or("").find("qorv") != std::string::npos, c.kit) << control;
    }
    const std::string text = Encoder();
    for (const char* option : {" -o ", " -F ", " -w ", " -t "})
      EXPECT_EQ(text.find(option) == std::string::npos, c.kit) << option << " in" << text;
  }
  // This relies on the last case not using the kit's encoder, after earlier cases had replaced the
  // hint.
  EXPECT_EQ(launcher.View("Rec_FNAME").hint, "Reconstructed frames FileNAME") << "the layout's hint back";
}

// The program's name gives nothing away here, so it must be recognised from the file's contents
// while the form is created from the settings, without the file dialog.
TEST_F(EncoderParamsTest, KitEncoderFoundAtStartByItsProgramFile) {
  settings.Put("Programs", "RENCODER", "/opt/h263/encoder");
  files.files["/opt/h263/encoder"] = "...Usage:\tqorv [options] -i <filename> [more options]...";
  launcher.FormCreate("/work");
  launcher.state.paths.Stream_Folder = "/out";
  EXPECT_TRUE(launcher.KitEncoder());
  EXPECT_FALSE(launcher.View("T_Key_Check").enabled);
}

// The source's pictures, from its size and the coding format: a stop picture
// past them is lowered to the last one for the run, and the page says so; the
// setting itself stays.
TEST_F(EncoderParamsTest, StopPicturePastTheEndOfTheSource) {
  // Bytes in one QCIF picture: 176 x 144 luma samples and two chroma planes of a quarter of that
  // each, 38016 in all.
  constexpr long long kQcif = 176 * 144 * 3 / 2;
  struct Case {
    long long size;
    int format;  // coding format index
    double start, end;
    const char* stop;     // the -b emitted, nullptr: refused with a message
    const char* caption;  // of the picture count beside the range
  };
  // Only whole pictures count, so 3.5 pictures give 3, numbered 0 to 2. The same 11404800 bytes
  // hold 618 pictures of 18432 bytes in format 0 and 75 of 152064 in format 2. A start past the
  // last picture, or no whole picture at all, is refused.
  const Case cases[] = {
      {300 * kQcif, 1, 0, 1000, "299", "news.qcif: 300 pictures, 0 to 299; the encoder stops at 299"},
      {300 * kQcif, 1, 0, 299, "299", "news.qcif: 300 pictures, 0 to 299"},
      {300 * kQcif, 1, 10, 200, "200", "news.qcif: 300 pictures, 0 to 299"},
      {3 * kQcif + kQcif / 2, 1, 0, 1000, "2", "news.qcif: 3 pictures, 0 to 2; the encoder stops at 2"},
      {kQcif, 1, 0, 0, "0", "news.qcif: 1 picture, 0 to 0"},
      {300 * kQcif, 0, 0, 1000, "617", "news.qcif: 618 pictures, 0 to 617; the encoder stops at 617"},
      {300 * kQcif, 2, 0, 1000, "74", "news.qcif: 75 pictures, 0 to 74; the encoder stops at 74"},
      {3 * kQcif, 1, 5, 1000, nullptr, "news.qcif: 3 pictures, 0 to 2; the encoder stops at 2"},
      {kQcif - 1, 1, 0, 1000, nullptr, "news.qcif holds no whole picture of this format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    messages.shown.clear();
    files.sizes["/seq/news.qcif"] = c.size;
    qorv::launcher::EncoderPage& e = launcher.state.encoder;
    e.CodingForm_Box = c.format;
    e.IM_Start.Set(c.start);
    e.IM_End.Set(c.end);
    EXPECT_EQ(launcher.View("IM_Count_Label").caption, c.caption);
    const std::string text = Encoder();
    if (c.stop) {
      // The spaces around the number matter: without the closing one, an expected 2 would also
      // match 299.
      EXPECT_NE(text.find(" -b " + std::string(c.stop) + " "), std::string::npos) << text;
      EXPECT_TRUE(messages.shown.empty());
    } else {
      EXPECT_EQ(text, "<failed>");
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_NE(messages.shown[0].find("news.qcif"), std::string::npos) << messages.shown[0];
    }
    EXPECT_EQ(e.IM_End.value, c.end) << "the setting is left as it was";
  }
  // No count for a stream picked for the decoder, nor for a source it cannot size.
  files.files["/out/STREAM.263"] = "";
  // The size would make 300 QCIF pictures, so the empty caption must come from the kind of file
  // and not from a missing size.
  files.sizes["/out/STREAM.263"] = 300 * kQcif;
  PickSource("/out", "STREAM.263");
  EXPECT_EQ(launcher.View("IM_Count_Label").caption, "");
}

// Every decoder test starts with an existing bitstream already picked, so a failure comes from
// what the test itself changes.
class DecoderParamsTest : public LauncherTest {
 protected:
  DecoderParamsTest() {
    files.files["/out/STREAM.263"] = "";
    PickSource("/out", "STREAM.263");
  }
  // Turns a refused composition into a text no real parameters can equal, so tests can compare
  // strings directly.
  std::string Decoder() {
    std::optional<std::string> text = launcher.BuildDecoderParams();
    return text ? *text : "<failed>";
  }
};

// The settings carry over from one step to the next, so each text shows only what the latest
// change does. The frame rate is the spin's value or a fixed 0, starting from 99. Output format 6
// names no file, while formats 1 and 2 add one.
TEST_F(DecoderParamsTest, Texts) {
  qorv::launcher::DecoderPage& d = launcher.state.decoder;
  EXPECT_EQ(Decoder(), " -v0 -f99 -I /out/STREAM.263 -o6");
  d.Verbose = qorv::launcher::VerboseRadio::DV_1;
  EXPECT_EQ(Decoder(), " -v1 -f99 -I /out/STREAM.263 -o6");
  d.Frame_Rate = qorv::launcher::FrameRateChoice::DD_Check;
  d.DD_Spin.Set(12);
  d.DQ_Key_Check = d.DR_Key_Check = d.DT_Key_Check = d.DX_Key_Check = d.DL_Key_Check = true;
  EXPECT_EQ(Decoder(), " -v1 -q -r -t -x -l -f12 -I /out/STREAM.263 -o6");
  d.Frame_Rate = qorv::launcher::FrameRateChoice::F0_Check;
  d.Verbose = qorv::launcher::VerboseRadio::DV_2;
  d.DQ_Key_Check = d.DR_Key_Check = d.DT_Key_Check = d.DX_Key_Check = d.DL_Key_Check = false;
  d.Output_Format = qorv::launcher::OutputFormatRadio::DO_2;
  EXPECT_EQ(Decoder(), " -v2 -f0 -I /out/STREAM.263 -o2 /tmp/q/OUTPUT");
  d.Output_Format = qorv::launcher::OutputFormatRadio::DO_1;
  launcher.state.errors.PSNR_Check = true;
  EXPECT_EQ(Decoder(), " -v2 -f0 -I /out/STREAM.263 -o1 /tmp/q/OUTPUT -PA /tmp/q/PSNR.TXT");
}

// Messages are not cleared between the picks, so two entries prove that each refusal reported once
// and the accepted stream not at all.
TEST_F(DecoderParamsTest, InputMustBeAnExistingBitstream) {
  files.files["/out/X.263"] = "";
  PickSource("/out", "X.263");
  EXPECT_NE(Decoder(), "<failed>");
  PickSource("/seq", "news.qcif");  // valid for the encoder only
  EXPECT_EQ(Decoder(), "<failed>");
  PickSource("/out", "gone.263");
  EXPECT_EQ(Decoder(), "<failed>");
  EXPECT_EQ(messages.shown,
            (std::vector<std::string>{"Select correct Filename..", "Select correct Filename.."}));
}

// Only the first start goes through. The second, in Dax mode, is closed at the review, so /bin/dec
// appears in the reviewed line but not among the started programs. The two spaces after >> come
// from the separator and the parameters' own leading space.
TEST_F(DecoderParamsTest, StartUsesTheDecoderOfTheMode) {
  launcher.state.decoder.DEC_Win_Show = false;
  launcher.StrDecoderClick();
  launcher.R_Dax_SwitchOff();
  launcher.state.decoder.DEC_param_Show = true;
  dialogs.review_answer = std::nullopt;
  launcher.StrDecoderClick();
  ASSERT_EQ(programs.started.size(), 1u);
  EXPECT_EQ(programs.started[0].program, "/bin/rdec");
  EXPECT_EQ(programs.started[0].show, qorv::launcher::ShowState::kMinimised);
  EXPECT_EQ(dialogs.reviewed,
            std::vector<std::string>{"/bin/dec >>  -v0 -f99 -I /out/STREAM.263 -o6"});
}

}  // namespace
}  // namespace qorv_test
