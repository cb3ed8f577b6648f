// The "CODEC Version" page and the main window's own events.

#include <QComboBox>
#include <QToolButton>

#include "launcher/ui/file_browser.h"
#include "launcher/ui/launcher_binding.h"
#include "launcher/ui/named_control.h"
#include "launcher/ui/path_edit.h"
#include "launcher/ui/two_state_switch.h"

namespace qorv::ui {
namespace {

using AfterDialog = void (launcher::Launcher::*)(const std::string&, bool);

}  // namespace

// The names looked up here are the object names CodecPage gives its controls, so a rename must be
// made in both places. A second call would add the connections made here again and run their
// handlers twice per signal.
void LauncherBinding::BindCodecPage() {
  MainWindow& main = windows_.main;
  launcher::LauncherState& s = state();

  // Paths: each edit shows its setting and reports its dialog to the model.
  const std::pair<const char*, std::string launcher::ProgramPaths::*> shownPaths[] = {
      {"ENCODER_NAME", &launcher::ProgramPaths::ENCODER_NAME},
      {"DECODER_NAME", &launcher::ProgramPaths::DECODER_NAME},
      {"RENCODER_NAME", &launcher::ProgramPaths::RENCODER_NAME},
      {"RDECODER_NAME", &launcher::ProgramPaths::RDECODER_NAME},
      {"Error_Folder", &launcher::ProgramPaths::Error_Folder},
      {"Source_Folder", &launcher::ProgramPaths::Source_Folder},
      {"Stream_Folder", &launcher::ProgramPaths::Stream_Folder},
      {"TEMP_Folder", &launcher::ProgramPaths::TEMP_Folder}};
  // Matched to shownPaths by position, so both lists must keep the same order and length. The
  // reference programs share the handlers of the Dax ones: i = 2 pairs the RENCODER_NAME edit with
  // ENCODER_NAMEAfterDialog.
  const AfterDialog afterDialogs[] = {&launcher::Launcher::ENCODER_NAMEAfterDialog,
                                      &launcher::Launcher::DECODER_NAMEAfterDialog,
                                      &launcher::Launcher::ENCODER_NAMEAfterDialog,
                                      &launcher::Launcher::DECODER_NAMEAfterDialog,
                                      &launcher::Launcher::Error_FolderAfterDialog,
                                      &launcher::Launcher::Source_FolderAfterDialog,
                                      &launcher::Launcher::Stream_FolderAfterDialog,
                                      &launcher::Launcher::TEMP_FolderAfterDialog};
  for (size_t i = 0; i < std::size(shownPaths); ++i) {
    auto* edit = Named<PathEdit>(main, shownPaths[i].first);
    // Refers to the field inside the launcher's state, not to a copy, so the showing callback
    // below stays valid after this loop pass and reads the current setting whenever it runs.
    const std::string& value = s.paths.*shownPaths[i].second;
    QObject::connect(edit, &PathEdit::afterDialog, edit,
                     [this, handler = afterDialogs[i]](const QString& name, bool confirmed) {
                       Run([this, handler, name, confirmed] {
                         (launcher_.*handler)(name.toStdString(), confirmed);
                       });
                     });
    values_.AlsoShow([edit, &value] { edit->setText(QString::fromStdString(value)); });
  }

  auto* modeSwitch = Named<TwoStateSwitch>(main, "R_Dax_Switch");
  QObject::connect(modeSwitch, &TwoStateSwitch::switchedOn, modeSwitch,
                   [this] { Run([this] { launcher_.R_Dax_SwitchOn(); }); });
  QObject::connect(modeSwitch, &TwoStateSwitch::switchedOff, modeSwitch,
                   [this] { Run([this] { launcher_.R_Dax_SwitchOff(); }); });
  // The switch is touched only when it differs from the setting, so a refresh that finds both
  // equal leaves it alone.
  values_.AlsoShow([modeSwitch, &s] {
    if (modeSwitch->isOn() != s.codec.R_Dax_Switch) modeSwitch->setChecked(s.codec.R_Dax_Switch);
  });

  values_.Text(Named<QLineEdit>(main, "SourceLine"), s.codec.SourceLine,
               [this] { launcher_.SourceLineChange(); });

  // The browser follows the model's moves; the user's moves and picks go to
  // the model. Its signals while the binding moves it are not the user's.
  auto* browser = Named<FileBrowser>(main, "Browser");
  QObject::connect(browser, &FileBrowser::filePicked, browser, [this](const QString& name) {
    Run([this, name] { launcher_.FileListClick(name.toStdString()); });
  });
  QObject::connect(browser, &FileBrowser::listChanged, browser,
                   [this] { Run([this] { launcher_.FileListChange(); }); });
  QObject::connect(browser, &FileBrowser::folderChanged, browser, [this, &s](const QString& folder) {
    // Stores the folder without raising Browser_Revision, so the showing code below does not call
    // setFolder for a move the browser has already made.
    values_.Edited([&s, folder] { s.codec.Browser_Folder = folder.toStdString(); }, {});
  });
  // QComboBox emits activated only for a choice by the user, so the setCurrentIndex call below
  // does not come back as a FilterComboChange.
  QObject::connect(browser->filterList(), &QComboBox::activated, browser,
                   [this](int index) { Run([this, index] { launcher_.FilterComboChange(index); }); });
  values_.AlsoShow([this, browser, &s] {
    // The model asks for a move by changing its revision. With 3 stored here and 4 in the model, 4
    // is stored and the folder set; the next showing finds them equal and leaves the browser where
    // the user took it. Storing comes before setFolder, so a showing set off by that call does not
    // move the browser again.
    if (browserRevision_ != s.codec.Browser_Revision) {
      browserRevision_ = s.codec.Browser_Revision;
      browser->setFolder(QString::fromStdString(s.codec.Browser_Folder));
    }
    // The position in kSourceFilters is used as the index in the browser's list, so both must have
    // the same order. A mask that matches no entry leaves the selection as it is.
    for (int i = 0; i < static_cast<int>(std::size(launcher::kSourceFilters)); ++i) {
      if (s.codec.FileMask == launcher::kSourceFilters[i].mask && browser->filterList()->currentIndex() != i)
        browser->filterList()->setCurrentIndex(i);
    }
  });

  values_.Clicked(Named<QToolButton>(main, "Refresh_But"), [this] { launcher_.Refresh_ButClick(); });
  values_.Clicked(Named<QToolButton>(main, "SOURCE_GO"), [this] { launcher_.SOURCE_GOClick(); });
  values_.Clicked(Named<QToolButton>(main, "Output_GO"), [this] { launcher_.Output_GOClick(); });

  QObject::connect(&main, &MainWindow::fileDropped, &main, [this](const QString& path) {
    Run([this, path] { launcher_.DropFiles({path.toStdString()}); });
  });
}

}  // namespace qorv::ui
