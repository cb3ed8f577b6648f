/*
 * Refreshes the windows, runs one of them as a modal dialog and reports whether it was accepted.
 */
#include "launcher/ui/window_dialogs.h"

#include <QLineEdit>

namespace qorv::ui {

bool WindowDialogs::ShowModal(QDialog& dialog) {
  if (refresh_) refresh_();
  return dialog.exec() == QDialog::Accepted;
}

std::optional<std::string> WindowDialogs::ReviewCommandLine(const std::string& line) {
  CommandLineDialog& dialog = windows_.commandLine;
  dialog.line()->setText(QString::fromStdString(line));
  dialog.line()->setCursorPosition(0);
  // A cancelled dialog gives nullopt, which stays distinct from an accepted line that is empty.
  if (!ShowModal(dialog)) return std::nullopt;
  return dialog.line()->text().toStdString();
}

bool WindowDialogs::ShowPacketOptions() { return ShowModal(windows_.packetOptions); }

bool WindowDialogs::ShowSchemas() { return ShowModal(windows_.sliceSchemes); }

}  // namespace qorv::ui
