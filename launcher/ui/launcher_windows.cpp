/*
 * Sets the application-wide name, icon and font; it needs a QApplication and should run before
 * windows are made.
 */
#include "launcher/ui/launcher_windows.h"

#include <QApplication>

#include "launcher/ui/glyphs.h"

namespace qorv::ui {

LauncherWindows::LauncherWindows() = default;

void ApplyLauncherLook() {
  QApplication::setApplicationName("Qorv Ovanti");
  QApplication::setApplicationDisplayName("Qorv Ovanti");
  QApplication::setWindowIcon(WindowIcon());
  QFont font = QApplication::font();
  font.setPointSize(8);
  QApplication::setFont(font);
}

}  // namespace qorv::ui
