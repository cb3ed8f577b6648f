// Start-up, the stored paths, the mode switch and the source selection.

#include "support/launcher_fakes.h"

using qorv::launcher::Launcher;

namespace qorv_test {
namespace {

using SettingsTest = LauncherTest;

// The second Launcher gets its own settings store instead of the fixture's, so the values checked
// below come from what FormCreate reads there and not from the paths the fixture has already set.
TEST_F(SettingsTest, StartUpReadsTheEightPathsFromTheFileInTheWorkingFolder) {
  FakeSettings stored;
  stored.Put("Programs", "ENCODER", "/d/enc");
  // The section is spelled three ways and the keys differ in case as well. All of them must be
  // found, since a settings file may have been edited by hand.
  stored.Put("programs", "decoder", "/d/dec");
  stored.Put("PROGRAMS", "RENCODER", "/r/enc");
  stored.Put("Programs", "RDECODER", "/r/dec");
  stored.Put("Folders", "Str_Folder", "/streams");  // as the launcher writes it
  stored.Put("Folders", "TEMP_Folder", "/tmp/q");
  stored.Put("Folders", "ERROR_Folder", "/err");
  stored.Put("Folders", "SOURCE_Folder", "/seq");
  Launcher fresh({messages, programs, files, stored, random, dialogs}, qorv::launcher::PlatformStyle::Posix());
  fresh.FormCreate("/work");

  // The file name is joined to the folder given to FormCreate, so the working folder decides which
  // settings apply.
  EXPECT_EQ(stored.opened, "/work/DUZIVEV.INI");
  const qorv::launcher::ProgramPaths& p = fresh.state.paths;
  EXPECT_EQ(p.ENCODER_NAME, "/d/enc");
  EXPECT_EQ(p.DECODER_NAME, "/d/dec");
  EXPECT_EQ(p.RENCODER_NAME, "/r/enc");
  EXPECT_EQ(p.RDECODER_NAME, "/r/dec");
  EXPECT_EQ(p.Stream_Folder, "/streams");
  EXPECT_EQ(p.TEMP_Folder, "/tmp/q");
  EXPECT_EQ(p.Error_Folder, "/err");
  EXPECT_EQ(p.Source_Folder, "/seq");
  // Two values are derived and not stored: the browser starts in the working folder, and the slice
  // file dialog starts in the TEMP folder just read.
  EXPECT_EQ(fresh.state.codec.Browser_Folder, "/work");
  EXPECT_EQ(fresh.state.codec.SK_FNAME_InitialDir, "/tmp/q");
  EXPECT_EQ(fresh.state.encoder.CodingForm_Box, 1);
  // Nothing is written at start-up.
  EXPECT_TRUE(stored.writes.empty());
}

// Each handler runs twice on the same name, first as cancelled and then as confirmed. Only the
// confirmed call may reach the settings.
TEST_F(SettingsTest, EachConfirmedDialogWritesExactlyItsKey) {
  struct Case {
    void (Launcher::*handler)(const std::string&, bool);
    // The mode to set before the call. The encoder and decoder handlers pick their key by it,
    // RENCODER in reference mode and ENCODER in Dax mode, so they need a row for each. The folder
    // rows run in reference mode only.
    bool reference;
    std::string expected;
  };
  const Case cases[] = {
      {&Launcher::ENCODER_NAMEAfterDialog, true, "Programs/RENCODER=/x"},
      {&Launcher::ENCODER_NAMEAfterDialog, false, "Programs/ENCODER=/x"},
      {&Launcher::DECODER_NAMEAfterDialog, true, "Programs/RDECODER=/x"},
      {&Launcher::DECODER_NAMEAfterDialog, false, "Programs/DECODER=/x"},
      {&Launcher::Stream_FolderAfterDialog, true, "Folders/Str_Folder=/x"},
      {&Launcher::TEMP_FolderAfterDialog, true, "Folders/TEMP_Folder=/x"},
      {&Launcher::Error_FolderAfterDialog, true, "Folders/ERROR_Folder=/x"},
      {&Launcher::Source_FolderAfterDialog, true, "Folders/SOURCE_Folder=/x"},
  };
  for (const Case& c : cases) {
    // The fake collects writes across calls, so the previous row's entry has to go. Clearing
    // before the mode switch also means that a write made by the switch itself would fail the row.
    settings.writes.clear();
    if (c.reference) launcher.R_Dax_SwitchOn(); else launcher.R_Dax_SwitchOff();
    (launcher.*c.handler)("/x", false);
    EXPECT_TRUE(settings.writes.empty()) << c.expected;
    (launcher.*c.handler)("/x", true);
    // Comparing the whole list catches a second write as well as a wrong key.
    EXPECT_EQ(settings.writes, std::vector<std::string>{c.expected});
  }
}

// One dialog handler serves both encoders, so a confirmed name must land in the field of the
// current mode alone. The empty Read shows that no RENCODER key was stored either.
TEST_F(SettingsTest, DaxModeEncoderDialogLeavesTheReferenceEncoderAlone) {
  launcher.R_Dax_SwitchOff();
  launcher.ENCODER_NAMEAfterDialog("/new/enc", true);
  EXPECT_EQ(launcher.state.paths.ENCODER_NAME, "/new/enc");
  EXPECT_EQ(launcher.state.paths.RENCODER_NAME, "/bin/renc");
  EXPECT_EQ(settings.Read("Programs", "RENCODER"), "");
}

// The settings file trims what it reads and holds one line per value: a name
// it would give back otherwise is refused with the reason, and nothing changes.
TEST_F(SettingsTest, NameTheFileWouldNotGiveBackIsRefused) {
  // One name for each way of being changed by the file: a leading blank, a trailing blank, a
  // trailing tab, and a line break that would leave a section header on a line of its own.
  const std::string refused[] = {" /data/streams", "/data/streams ", "/data/streams\t", "/data\n[Programs]"};
  for (const std::string& name : refused) {
    messages.shown.clear();
    launcher.Stream_FolderAfterDialog(name, true);
    // The fixture starts in reference mode, so this call aims at RENCODER_NAME, the field checked
    // below.
    launcher.ENCODER_NAMEAfterDialog(name, true);
    EXPECT_EQ(launcher.state.paths.Stream_Folder, "/out") << name;
    EXPECT_EQ(launcher.state.paths.RENCODER_NAME, "/bin/renc") << name;
    // One message per refused handler. The assertion stops the test here because the next check
    // indexes the list.
    ASSERT_EQ(messages.shown.size(), 2u) << name;
    // The tab counts as a blank, so only the fourth name gives the line break reason.
    EXPECT_NE(messages.shown[0].find(name.find('\n') != std::string::npos ? "line break" : "blank"),
              std::string::npos)
        << messages.shown[0];
  }
  // The writes are not cleared inside the loop, so this covers all eight refused calls.
  EXPECT_TRUE(settings.writes.empty());
  // Blanks inside a name read back as they are.
  messages.shown.clear();
  launcher.Stream_FolderAfterDialog("/my streams/a b", true);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(settings.writes, std::vector<std::string>{"Folders/Str_Folder=/my streams/a b"});
}

// The new name is set in the state even though storing it fails. The user can go on working with
// it, and the message has to say that it will be lost on closing.
TEST_F(SettingsTest, FailedWriteIsShownAndTheNameHoldsForTheRun) {
  settings.write_fails = true;
  launcher.TEMP_FolderAfterDialog("/scratch", true);
  EXPECT_EQ(launcher.state.paths.TEMP_Folder, "/scratch");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0],
            "Cannot write the settings file /work/DUZIVEV.INI: /scratch holds until the launcher closes.");
}

// The second launcher has its own state and shares only the settings store, so the folder can
// reach it only by being written and read back.
TEST_F(SettingsTest, StreamFolderWrittenAsStr_FolderIsReadBackAsSTR_Folder) {
  launcher.Stream_FolderAfterDialog("/streams", true);
  Launcher next({messages, programs, files, settings, random, dialogs}, qorv::launcher::PlatformStyle::Posix());
  next.FormCreate("/work");
  EXPECT_EQ(next.state.paths.Stream_Folder, "/streams");
}

// The picked folder is dropped and the dialog's start folder returns to /tmp/q, neither staying at
// /elsewhere nor following the pick.
TEST_F(SettingsTest, SliceFileDialogKeepsOnlyTheName) {
  launcher.state.codec.SK_FNAME_InitialDir = "/elsewhere";
  launcher.SK_FNAMEAfterDialog("/some/where/rings.sds", true);
  EXPECT_EQ(launcher.state.encoder.SK_FNAME, "rings.sds");
  EXPECT_EQ(launcher.state.codec.SK_FNAME_InitialDir, "/tmp/q");
}

TEST_F(SettingsTest, ModeSwitchSetsCaptionsRadiosAndFormatList) {
  EXPECT_EQ(launcher.View("Programs_Group").caption, "  Programs  for Reference CODEC  ");
  // Index 3 does not exist in the two-entry Dax list, so the switch must move the selection to a
  // valid entry, here 1 for QCIF.
  launcher.state.encoder.CodingForm_Box = 3;
  launcher.R_Dax_SwitchOff();
  EXPECT_EQ(launcher.View("MAINForm").caption, "Dax Wenor Ovanti for Dax CODEC");
  EXPECT_EQ(launcher.View("Programs_Group").caption, "Programs for Dax CODEC");
  EXPECT_EQ(launcher.View("R_Dax_Switch").hint, "Dax CODEC is ON");
  EXPECT_EQ(launcher.state.encoder.CodingForm_Items,
            (std::vector<std::string>{"SQCIF  - 128x96", "QCIF   - 176x144"}));
  EXPECT_EQ(launcher.state.encoder.CodingForm_Box, 1);
  EXPECT_EQ(launcher.state.resilience.DP_Mode, qorv::launcher::DpRadio::DP_mode_4);
  EXPECT_EQ(launcher.state.resilience.DPBaseMode, 4);
  EXPECT_TRUE(launcher.View("ENCODER_NAME").visible);
  EXPECT_FALSE(launcher.View("RENCODER_NAME").visible);
  EXPECT_FALSE(launcher.View("U_But").enabled);
  EXPECT_FALSE(launcher.View("C_key_Check").enabled);
  EXPECT_TRUE(launcher.View("RSA_Panel").visible);
  EXPECT_FALSE(launcher.View("RDP_mode_1").visible);

  // Switching back must undo the visibility, the enabled buttons and the base mode. The group
  // caption now lacks the extra blanks it had before the first switch.
  launcher.R_Dax_SwitchOn();
  EXPECT_EQ(launcher.View("MAINForm").caption, "Dax Wenor Ovanti for Reference CODEC");
  EXPECT_EQ(launcher.View("Programs_Group").caption, "Programs for Reference CODEC");
  EXPECT_EQ(launcher.View("R_Dax_Switch").hint, "Reference CODEC is ON");
  EXPECT_EQ(launcher.state.encoder.CodingForm_Items.size(), 5u);
  EXPECT_EQ(launcher.state.encoder.CodingForm_Items[4], "16CIF  - 1408x1152");
  EXPECT_EQ(launcher.state.resilience.DPBaseMode, 0);
  EXPECT_FALSE(launcher.View("SSlice").visible);
  EXPECT_TRUE(launcher.View("U_But").enabled);
}

TEST_F(SettingsTest, SourceLineExtensionPicksTheFormat) {
  struct Case {
    const char* line;
    int start;
    int expected;
  };
  // Rows that expect a change start from another index, so a handler that does nothing fails them.
  // The last dot decides, as in a.b.SQCIF, and .sqcif must not be taken for .qcif, whose letters
  // it ends with. The .cif, .263 and extensionless names leave the selection alone.
  const Case cases[] = {
      {"clip.qcif", 0, 1}, {"CLIP.QCIF", 0, 1}, {"clip.sqcif", 1, 0}, {"a.b.SQCIF", 2, 0},
      {"clip.cif", 3, 3},  {"clip.263", 0, 0},  {"noext", 2, 2},
  };
  for (const Case& c : cases) {
    launcher.state.encoder.CodingForm_Box = c.start;
    launcher.state.codec.SourceLine = c.line;
    launcher.SourceLineChange();
    EXPECT_EQ(launcher.state.encoder.CodingForm_Box, c.expected) << c.line;
  }
}

TEST_F(SettingsTest, FileListWithoutPickShowsItsMask) {
  // With no file picked, the source line shows the mask itself. An index outside the list keeps
  // the previous mask, and one entry may hold several masks joined by semicolons.
  launcher.FilterComboChange(1);
  EXPECT_EQ(launcher.state.codec.SourceLine, "*.263");
  launcher.FilterComboChange(7);  // no such entry
  EXPECT_EQ(launcher.state.codec.FileMask, "*.263");
  launcher.FilterComboChange(3);
  EXPECT_EQ(launcher.state.codec.SourceLine, "*.sqcif;*.qcif;*.cif;*.4cif;*.16cif;*.yuv;*.y4m");
}

TEST_F(SettingsTest, DroppedFilesOfOtherTypesAreIgnoredAndOnlyTheFirstCounts) {
  launcher.state.encoder.CodingForm_Box = 1;
  launcher.DropFiles({"/clips/clip.SQCIF"});
  // The .avi drop must change neither folder, name nor format, so the checks below still see the
  // first drop. Its upper-case extension moved the format from 1 to 0.
  launcher.DropFiles({"/movies/movie.avi"});
  EXPECT_EQ(launcher.state.codec.Browser_Folder, "/clips");
  EXPECT_EQ(launcher.state.codec.SourceLine, "clip.SQCIF");
  EXPECT_EQ(launcher.state.encoder.CodingForm_Box, 0);
  EXPECT_EQ(launcher.SourcePath(), "/clips/clip.SQCIF");

  launcher.DropFiles({"/s/a.263", "/t/b.qcif"});
  EXPECT_EQ(launcher.state.codec.Browser_Folder, "/s");
  EXPECT_EQ(launcher.state.codec.SourceLine, "a.263");
  launcher.DropFiles({});
  EXPECT_EQ(launcher.state.codec.SourceLine, "a.263");
}

TEST_F(SettingsTest, BrowserButtonsMoveTheBrowser) {
  launcher.state.paths.Source_Folder = "/seq";
  launcher.SOURCE_GOClick();
  EXPECT_EQ(launcher.state.codec.Browser_Folder, "/seq");
  launcher.Output_GOClick();
  EXPECT_EQ(launcher.state.codec.Browser_Folder, "/out");
  // A refresh leaves the folder as it is, so the growing revision is the only sign here that the
  // browser must be read again.
  int revision = launcher.state.codec.Browser_Revision;
  launcher.Refresh_ButClick();
  EXPECT_EQ(launcher.state.codec.Browser_Folder, "/out");
  EXPECT_GT(launcher.state.codec.Browser_Revision, revision);
}

TEST_F(SettingsTest, BitstreamNameIsCopiedToTheErrorsPage) {
  EXPECT_EQ(launcher.state.errors.ErrorBS_FNAME, "STREAMx.263");
  // After a change the x follows the whole name, extension included, unlike the starting value,
  // where it stands before the extension.
  launcher.state.encoder.BitStream_FNAME = "STREAM.263";
  launcher.BitStream_FNAMEChange();
  EXPECT_EQ(launcher.state.errors.BS_FNAME, "STREAM.263");
  EXPECT_EQ(launcher.state.errors.ErrorBS_FNAME, "STREAM.263x");
}

}  // namespace
}  // namespace qorv_test
