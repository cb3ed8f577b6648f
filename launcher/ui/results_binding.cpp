// The results window: opened from the "Errors" page, by Ctrl+R in the main
// window and after a decode to the display; it reads the files the settings name.

#include <QPushButton>
#include <QShortcut>

#include "launcher/ui/launcher_binding.h"
#include "launcher/ui/named_control.h"
#include "launcher/ui/picture_view.h"

namespace qorv::ui {

void LauncherBinding::BindResultsWindow() {
  MainWindow& main = windows_.main;
  QObject::connect(Named<QPushButton>(main, "PSNR_Results"), &QPushButton::clicked, [this] { ShowResults(); });
  auto* key = new QShortcut(QKeySequence("Ctrl+R"), &main);
  key->setObjectName("Results_Key");
  QObject::connect(key, &QShortcut::activated, [this] { ShowResults(); });
  UpdateResultsSources();
}

void LauncherBinding::UpdateResultsSources() {
  const auto text = [](const std::string& s) { return QString::fromStdString(s); };
  const launcher::ProgramPaths& paths = state().paths;
  windows_.compare.setSources({text(launcher_.SummaryFile()), text(launcher_.CleanStream()),
                               text(launcher_.DamagedStream()), text(state().decoder.Last_Decoded),
                               text(paths.TEMP_Folder), text(paths.RDECODER_NAME)});
}

void LauncherBinding::ShowResults() {
  UpdateResultsSources();
  windows_.compare.reload();
  windows_.compare.show();
  windows_.compare.raise();
  windows_.compare.activateWindow();
}

void LauncherBinding::ShowPictureView(const std::string& stream) {
  ShowResults();
  windows_.compare.showPage(CompareWindow::kPictureView);
  windows_.compare.pictureView().chooseStream(QString::fromStdString(stream));
  windows_.compare.pictureView().decode();
}

}  // namespace qorv::ui
