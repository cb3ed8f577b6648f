/*
 * Shows a text in an information box titled with the application's display name.
 */
#include "launcher/ui/window_messages.h"

#include <QApplication>
#include <QMessageBox>

namespace qorv::ui {

void WindowMessages::Show(const std::string& text) {
  QMessageBox::information(owner_, QApplication::applicationDisplayName(), QString::fromStdString(text));
}

}  // namespace qorv::ui
