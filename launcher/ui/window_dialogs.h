#pragma once

#include <functional>

#include "launcher/model/ports.h"
#include "launcher/ui/launcher_windows.h"

namespace qorv::ui {

// The model's dialogs as the program's modal windows. Their controls are
// bound to the model, so a dialog only has to be brought up to date, shown
// and asked how it was closed.
class WindowDialogs : public launcher::Dialogs {
 public:
  // refresh brings every window up to date with the model before a showing.
  WindowDialogs(LauncherWindows& windows, std::function<void()> refresh)
      : windows_(windows), refresh_(std::move(refresh)) {}

  std::optional<std::string> ReviewCommandLine(const std::string& line) override;
  bool ShowPacketOptions() override;
  bool ShowSchemas() override;

 private:
  bool ShowModal(QDialog& dialog);

  LauncherWindows& windows_;
  std::function<void()> refresh_;
};

}  // namespace qorv::ui
