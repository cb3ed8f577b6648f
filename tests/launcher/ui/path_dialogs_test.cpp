// The program and folder edits of the bound windows: a confirmed dialog is
// stored in the model and written to the settings file at once.
#include "launcher/ui/path_edit.h"
#include "launcher/ui/two_state_switch.h"
#include "tests/launcher/ui/bound_windows.h"

namespace qorv::ui::testing {
namespace {

using PathDialogs = BoundWindows;

// Makes the edit's dialog answer with this path, or be cancelled.
void Answer(PathEdit* edit, std::optional<QString> chosen) {
  edit->setDialogRunner([chosen](const PathEdit&) { return chosen; });
}

TEST_F(PathDialogs, ConfirmedDialogsWriteTheirKeyOfTheCurrentMode) {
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

  const QString settings = ReadAll(Path("DUZIVEV.INI"));
  EXPECT_TRUE(settings.contains("ENCODER=/new/dax")) << settings.toStdString();
  EXPECT_TRUE(settings.contains("RENCODER=/old/reference")) << settings.toStdString();
  EXPECT_TRUE(settings.contains("Str_Folder=" + Path("streams"), Qt::CaseInsensitive)) << settings.toStdString();
  EXPECT_FALSE(settings.contains("DECODER=")) << "a cancelled dialog writes nothing";
  EXPECT_EQ(encoder->text(), "/new/dax");
}

TEST_F(PathDialogs, SliceStructureFileKeepsOnlyItsName) {
  Start(QString("[Folders]\nTEMP_Folder=%1\n").arg(Path("temp")));
  Click("K_Key_Check");
  Click("K_2_Switch");
  auto* file = Control<PathEdit>("SK_FNAME");
  EXPECT_EQ(file->startFolder(), Path("temp"));
  Answer(file, QString("/elsewhere/rows.sds"));
  file->openDialog();
  EXPECT_EQ(file->text(), "rows.sds");
  EXPECT_EQ(launcher_.state.encoder.SK_FNAME, "rows.sds");
  EXPECT_EQ(file->startFolder(), Path("temp"));
}

}  // namespace
}  // namespace qorv::ui::testing
