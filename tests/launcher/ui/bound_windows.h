#pragma once

// The windows bound to a real launcher model over the real platform layer in
// a folder of their own. Message boxes are recorded; the dialogs answer as
// told, or are the real modal windows when a test asks for them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "launcher/model/launcher.h"
#include "launcher/platform/clock_random.h"
#include "launcher/platform/host_style.h"
#include "launcher/platform/ini_file.h"
#include "launcher/platform/local_files.h"
#include "launcher/platform/program_runner.h"
#include "launcher/ui/file_browser.h"
#include "launcher/ui/launcher_binding.h"
#include "launcher/ui/launcher_windows.h"
#include "launcher/ui/named_control.h"
#include "launcher/ui/output_window.h"
#include "launcher/ui/output_windows.h"
#include "launcher/ui/window_dialogs.h"

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace qorv::ui::testing {

class RecordedMessages : public launcher::MessageBoxes {
 public:
  void Show(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

// Fixed answers, or the real windows once `real` is set.
class AnsweringDialogs : public launcher::Dialogs {
 public:
  std::optional<std::string> ReviewCommandLine(const std::string& line) override {
    return real ? real->ReviewCommandLine(line) : std::optional<std::string>(line);
  }
  bool ShowPacketOptions() override { return real ? real->ShowPacketOptions() : confirm; }
  bool ShowSchemas() override { return real ? real->ShowSchemas() : confirm; }

  bool confirm = true;
  launcher::Dialogs* real = nullptr;
};

// Waits, running the event loop, until done() holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& done, int milliseconds = 10000) {
  const QDeadlineTimer deadline(milliseconds);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(20);
  }
  return true;
}

inline QString ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline void WriteFile(const QString& path, const QString& text, bool executable = false) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(text.toUtf8());
  file.close();
  if (executable) file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ReadOwner);
}

class BoundWindows : public ::testing::Test {
 protected:
  BoundWindows() {
    programs_.SetOutputHook([this](std::shared_ptr<platform::ProgramOutput> output) {
      opened_.push_back(OpenOutputWindow(output));
    });
  }

  QString Path(const QString& name) const { return root_.filePath(name); }

  // Start-up in the test folder; settings holds the lines of DUZIVEV.INI.
  void Start(const QString& settings = {}, const launcher::HostFacts& host = {}) {
    ASSERT_TRUE(root_.isValid());
    if (!settings.isEmpty()) WriteFile(Path("DUZIVEV.INI"), settings);
    launcher_.FormCreate(root_.path().toStdString(), host);
    binding_.Refresh();
    windows_.main.show();
  }

  void UseRealDialogs() { dialogs_.real = &realDialogs_; }

  // The output windows close and are gone before the next test looks for its own.
  void TearDown() override {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (qobject_cast<OutputWindow*>(window)) window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Picks the source in the browser as the user does: to the source folder,
  // then a click on the file.
  void PickSource(const QString& name) {
    Click("SOURCE_GO");
    QListWidget* files = Control<FileBrowser>("Browser")->fileList();
    const QList<QListWidgetItem*> found = files->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found.first()).center());
    ASSERT_EQ(Control<QLineEdit>("SourceLine")->text(), name);
  }

  // An output window of a program this test started, showing that text.
  OutputWindow* OutputWindowOf(const QString& text) {
    for (const QPointer<OutputWindow>& output : opened_)
      if (output && output->contents().contains(text)) return output;
    return nullptr;
  }

  template <typename T>
  T* Control(const char* name) {
    return Named<T>(windows_.main, name);
  }

  // Brings the control's page to the front and clicks it as the user would:
  // check boxes and radios on their box, other buttons in the middle.
  void Click(QWidget* control) {
    QTabWidget* pages = windows_.main.pages();
    for (int page = 0; page < pages->count(); ++page)
      if (pages->widget(page)->isAncestorOf(control)) pages->setCurrentIndex(page);
    const bool boxed = qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
    const QPoint at = boxed ? QPoint(7, control->height() / 2) : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
  }
  void Click(const char* name) { Click(Control<QWidget>(name)); }

  std::vector<QPointer<OutputWindow>> opened_;  // by the programs this test started
  // A folder name with a space, as paths in parameter texts must survive it.
  QTemporaryDir root_{QDir::tempPath() + "/qorv launcher-XXXXXX"};
  platform::IniFile settings_;
  platform::LocalFiles files_;
  platform::ClockRandom random_;
  platform::ProgramRunner programs_;
  RecordedMessages messages_;
  AnsweringDialogs dialogs_;
  LauncherWindows windows_;
  launcher::Launcher launcher_{{messages_, programs_, files_, settings_, random_, dialogs_}, platform::HostStyle()};
  LauncherBinding binding_{launcher_, windows_};
  WindowDialogs realDialogs_{windows_, [this] { binding_.Refresh(); }};
};

}  // namespace qorv::ui::testing
