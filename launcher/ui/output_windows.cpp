/*
 * Ties a program's output record to a new window: the text collected so far goes in first, then
 * two callbacks carry later text and the exit code.
 */
#include "launcher/ui/output_windows.h"

#include <QFileInfo>
#include <QPointer>

#include "launcher/ui/output_window.h"

namespace qorv::ui {

OutputWindow* OpenOutputWindow(const std::shared_ptr<platform::ProgramOutput>& output) {
  const QString program = QString::fromStdString(output->Title());
  // The title "/opt/bin/enc" gives the caption "enc - /opt/bin/enc". Without a parent, the window
  // is freed by its own delete-on-close attribute.
  auto* window = new OutputWindow(QFileInfo(program).fileName() + " - " + program);
  window->appendOutput(QString::fromStdString(output->Text()));
  if (output->Ended()) window->showFinished(output->ExitCode());
  // The window deletes itself when closed; the guard then drops the output.
  QPointer<OutputWindow> shown(window);
  output->Attach(
      [shown](const std::string& text) {
        if (shown) shown->appendOutput(QString::fromStdString(text));
      },
      [shown](int exitCode) {
        if (shown) shown->showFinished(exitCode);
      });
  window->show();
  return window;
}

}  // namespace qorv::ui
