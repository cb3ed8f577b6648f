// The program and folder edits of the bound windows: a confirmed dialog is
// stored in the model and written to the settings file at once.
#include <QFileInfo>

#include "launcher/ui/path_edit.h"
#include "launcher/ui/two_state_switch.h"
#include "tests/launcher/ui/bound_windows.h"

namespace qorv::ui::testing {
namespace {

using PathDialogs = BoundWindows;

// Makes the edit's dialog answer with this path, or be cancelled.
void Answer(PathEdit* edit, std::optional<QString> chosen) {
  // The answer is captured by value because the runner is called later, from openDialog(), when
  // this function's parameter is gone. An empty optional plays the cancelled dialog.
  edit->setDialogRunner([chosen](const PathEdit&) { return chosen; });
}

TEST_F(PathDialogs, ConfirmedDialogsWriteTheirKeyOfTheCurrentMode) {
  // Both encoder keys get old values, so that a write to the key of the wrong mode can be noticed.
  Start("[Programs]\nRENCODER=/old/reference\nENCODER=/old/dax\n[Folders]\nSTR_Folder=/old/streams\n");
  EXPECT_EQ(Control<PathEdit>("RENCODER_NAME")->text(), "/old/reference") << "read at start-up";
  EXPECT_EQ(Control<PathEdit>("Stream_Folder")->text(), "/old/streams");

  auto* streams = Control<PathEdit>("Stream_Folder");
  Answer(streams, Path("streams"));
  streams->openDialog();
  EXPECT_EQ(launcher_.state.paths.Stream_Folder, Path("streams").toStdString());

  Click("R_Dax_Switch");  // Dax mode: the encoder edit of this mode writes "ENCODER"
  auto* encoder = Control<PathEdit>("ENCODER_NAME");
  Answer(encoder, QString("/new/dax"));
  encoder->openDialog();
  Answer(Control<PathEdit>("DECODER_NAME"), std::nullopt);
  Control<PathEdit>("DECODER_NAME")->openDialog();

  // The file is read while the window is still open, so a write postponed until closing would be
  // missed here.
  const QString settings = ReadAll(Path("DUZIVEV.INI"));
  // This text would also match inside "RENCODER=/new/dax". The next check settles it by requiring
  // the Reference key to keep its old value.
  EXPECT_TRUE(settings.contains("ENCODER=/new/dax")) << settings.toStdString();
  EXPECT_TRUE(settings.contains("RENCODER=/old/reference")) << settings.toStdString();
  EXPECT_TRUE(settings.contains("Str_Folder=" + Path("streams"), Qt::CaseInsensitive)) << settings.toStdString();
  // The search also covers "RDECODER=". That works because the starting settings hold neither key.
  EXPECT_FALSE(settings.contains("DECODER=")) << "a cancelled dialog writes nothing";
  EXPECT_EQ(encoder->text(), "/new/dax");
}

TEST_F(PathDialogs, FirstStartShowsTheKitBesideTheProgramAndLeavesTheSettingsFileAsItWas) {
  ASSERT_TRUE(QDir(root_.path()).mkpath("kit/bin"));
  for (const char* program : {"Qorv_Ovanti", "qorv", "qorvdec", "zekra", "volmar"})
    WriteFile(Path(QString("kit/bin/") + program), "", true);
  // Keys left empty, a comment and mixed line ends must all survive a start.
  const QByteArray stored = "; mine\r\n[Programs]\r\nRDECODER=\r\n[Folders]\nTEMP_Folder=/mine/tmp\n";
  {
    // The inner scope closes the file, so its bytes are on disk before Start reads them.
    QFile file(Path("DUZIVEV.INI"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(stored);
  }
  const std::string bin = Path("kit/bin").toStdString();
  // Empty settings make Start leave the prepared file alone. The program path leads to the kit in
  // kit/bin, and the data folder gives the default for the streams.
  Start({}, {bin + "/Qorv_Ovanti", Path("data").toStdString(), "", "/home/nobody"});

  EXPECT_EQ(Control<PathEdit>("RENCODER_NAME")->text(), Path("kit/bin/qorv"));
  // The key is present but empty, which counts as not set: the edit shows the decoder found in the
  // kit, while the stored line stays empty.
  EXPECT_EQ(Control<PathEdit>("RDECODER_NAME")->text(), Path("kit/bin/qorvdec"));
  EXPECT_EQ(Control<PathEdit>("Error_Folder")->text(), Path("kit/bin"));
  EXPECT_EQ(Control<PathEdit>("Stream_Folder")->text(), Path("data/qorv/streams"));
  EXPECT_EQ(Control<PathEdit>("TEMP_Folder")->text(), "/mine/tmp");
  EXPECT_EQ(Control<PathEdit>("ENCODER_NAME")->text(), "");
  // The window is closed before the comparison, so anything written on closing would show up too.
  windows_.main.close();

  QFile file(Path("DUZIVEV.INI"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Opened without text mode, the file is compared byte by byte, including its mixed line ends.
  EXPECT_EQ(file.readAll(), stored);
  EXPECT_FALSE(QFileInfo::exists(Path("data"))) << "a default folder is made only when used";
}

TEST_F(PathDialogs, FirstStartWithoutASettingsFileWritesNone) {
  // With no data folder given, the temp folder is derived from the home folder, which here lies
  // inside the test folder.
  Start({}, {Path("bin/Qorv_Ovanti").toStdString(), "", "", Path("home").toStdString()});
  EXPECT_EQ(Control<PathEdit>("TEMP_Folder")->text(), Path("home/.cache/qorv/temp"));
  windows_.main.close();
  EXPECT_FALSE(QFileInfo::exists(Path("DUZIVEV.INI")));
}

// A file an editor saved with a byte order mark reads as it is; a folder the
// file would give back trimmed is refused in the dialog, and the file stays.
TEST_F(PathDialogs, MarkedFileReadsAndAFolderWithBlanksAtItsEndsIsRefused) {
  const QString stored = QString(QChar(0xFEFF)) + "[Programs]\nRENCODER=/marked/enc\n[Folders]\nSTR_Folder=/s\n";
  Start(stored);
  EXPECT_EQ(Control<PathEdit>("RENCODER_NAME")->text(), "/marked/enc");
  auto* streams = Control<PathEdit>("Stream_Folder");
  Answer(streams, Path("streams") + " ");
  streams->openDialog();
  EXPECT_EQ(streams->text(), "/s");
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].find("blank"), std::string::npos) << messages_.shown[0];
  QFile file(Path("DUZIVEV.INI"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), stored.toUtf8());
}

TEST_F(PathDialogs, SettingsFileThatCannotBeWrittenIsShown) {
  ASSERT_TRUE(QDir(root_.path()).mkpath("DUZIVEV.INI"));  // a folder in its place
  Start();
  auto* temp = Control<PathEdit>("TEMP_Folder");
  Answer(temp, Path("temp"));
  temp->openDialog();
  EXPECT_EQ(temp->text(), Path("temp")) << "kept for this run";
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_TRUE(messages_.shown[0].starts_with("Cannot write the settings file " + Path("DUZIVEV.INI").toStdString()))
      << messages_.shown[0];
}

TEST_F(PathDialogs, SliceStructureFileKeepsOnlyItsName) {
  Start(QString("[Folders]\nTEMP_Folder=%1\n").arg(Path("temp")));
  Click("K_Key_Check");
  Click("K_2_Switch");
  auto* file = Control<PathEdit>("SK_FNAME");
  // The dialog opens in the temp folder. It must still do so after a file from /elsewhere was
  // chosen, since only the name rows.sds is kept.
  EXPECT_EQ(file->startFolder(), Path("temp"));
  Answer(file, QString("/elsewhere/rows.sds"));
  file->openDialog();
  EXPECT_EQ(file->text(), "rows.sds");
  EXPECT_EQ(launcher_.state.encoder.SK_FNAME, "rows.sds");
  EXPECT_EQ(file->startFolder(), Path("temp"));
}

}  // namespace
}  // namespace qorv::ui::testing
