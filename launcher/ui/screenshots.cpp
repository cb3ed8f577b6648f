#include "launcher/ui/screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <functional>
#include <vector>

#include "launcher/ui/launcher_binding.h"
#include "launcher/ui/launcher_windows.h"
#include "launcher/ui/named_control.h"
#include "launcher/ui/picture_view.h"

namespace qorv::ui {
namespace {

const char* const kPageFiles[] = {"page1_codec_version.png", "page2_encoder.png", "page3_decoder.png",
                                  "page4_errors.png", "page5_error_resilience.png"};
const char* const kDaxResilienceFile = "page5_error_resilience_dax.png";

// While a picture is taken, the paths the window shows name the home folder
// "~", so that the pictures show no one machine's folders. The texts are put
// back afterwards with their signals blocked, so the settings never see "~".
class HomeAsTilde {
 public:
  explicit HomeAsTilde(QWidget& window) {
    const QString home = QDir::homePath();
    if (home.isEmpty() || home == "/") return;
    const auto shown = [home](QString text) { return text.replace(home + "/", "~/"); };
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
      Swap(edit, edit->text(), shown(edit->text()), [edit](const QString& t) { edit->setText(t); });
    for (QLabel* label : window.findChildren<QLabel*>())
      Swap(label, label->text(), shown(label->text()), [label](const QString& t) { label->setText(t); });
    for (QComboBox* box : window.findChildren<QComboBox*>())
      for (int i = 0; i < box->count(); ++i)
        Swap(box, box->itemText(i), shown(box->itemText(i)), [box, i](const QString& t) { box->setItemText(i, t); });
  }
  ~HomeAsTilde() {
    for (auto it = restore_.rbegin(); it != restore_.rend(); ++it) (*it)();
  }

 private:
  void Swap(QObject* owner, const QString& text, const QString& shown, std::function<void(const QString&)> set) {
    if (shown == text) return;
    const QSignalBlocker quiet(owner);
    set(shown);
    restore_.push_back([owner, text, set] {
      const QSignalBlocker quiet(owner);
      set(text);
    });
  }
  std::vector<std::function<void()>> restore_;
};

bool Save(QWidget& window, const QDir& folder, const QString& name, QStringList& written, QString* error) {
  window.show();
  QApplication::processEvents();
  const QString path = folder.filePath(name);
  const HomeAsTilde neutral(window);
  if (!window.grab().save(path, "PNG")) {
    *error = "cannot write " + path;
    return false;
  }
  written << path;
  return true;
}

}  // namespace

namespace {

constexpr int kDecodeTimeoutMs = 120000;

// The results view on the files the settings name: its passes, then the
// picture view on the damaged stream's most damaged picture and the PSNR per
// picture of that decode, when the stream is there.
bool SaveResults(LauncherBinding& binding, CompareWindow& results, const QDir& dir, QStringList& written,
                 QString* error) {
  binding.ShowResults();
  results.showPage(CompareWindow::kPasses);
  if (!Save(results, dir, "results_passes.png", written, error)) return false;
  PictureView& view = results.pictureView();
  view.chooseStream(results.sources().damagedStream);
  results.showPage(CompareWindow::kPictureView);
  if (view.decode() && view.waitForDecode(kDecodeTimeoutMs)) view.showPicture(view.mostDamagedPicture());
  if (!Save(results, dir, "results_picture_view.png", written, error)) return false;
  results.showPage(CompareWindow::kPictures);
  const bool ok = Save(results, dir, "results_pictures.png", written, error);
  results.showPage(CompareWindow::kPasses);
  results.hide();
  return ok;
}

}  // namespace

QStringList WriteScreenshots(LauncherWindows& windows, LauncherBinding& binding, const QString& folder,
                             QString* error) {
  if (!QDir().mkpath(folder)) {
    *error = "cannot create folder " + folder;
    return {};
  }
  const QDir dir(folder);
  QStringList written;
  QTabWidget* pages = windows.main.pages();
  const int shown = pages->currentIndex();
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentIndex(page);
    if (!Save(windows.main, dir, kPageFiles[page], written, error)) return {};
  }
  // The Dax-mode resilience page with data partitioning on, reached through
  // the controls as a user would, and left as it was.
  QAbstractButton* modeSwitch = Named<QAbstractButton>(windows.main, "R_Dax_Switch");
  QAbstractButton* partitioning = Named<QAbstractButton>(windows.main, "DP_check");
  modeSwitch->click();
  partitioning->click();
  const bool daxShown = Save(windows.main, dir, kDaxResilienceFile, written, error);
  partitioning->click();
  modeSwitch->click();
  if (!daxShown) return {};
  pages->setCurrentIndex(shown);
  struct Window {
    QWidget* window;
    const char* file;
  };
  const Window others[] = {{&windows.packetOptions, "packet_error_options.png"},
                           {&windows.commandLine, "command_line.png"},
                           {&windows.sliceSchemes, "fixed_slice_schemas.png"}};
  for (const Window& other : others) {
    const bool ok = Save(*other.window, dir, other.file, written, error);
    other.window->hide();
    if (!ok) return {};
  }
  if (!SaveResults(binding, windows.compare, dir, written, error)) return {};
  return written;
}

}  // namespace qorv::ui
