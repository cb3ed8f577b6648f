#pragma once

#include <string>

#include "launcher/model/launcher.h"
#include "launcher/platform/clock_random.h"
#include "launcher/platform/ini_file.h"
#include "launcher/platform/local_files.h"
#include "launcher/platform/program_runner.h"
#include "launcher/ui/launcher_binding.h"
#include "launcher/ui/launcher_windows.h"
#include "launcher/ui/window_dialogs.h"
#include "launcher/ui/window_messages.h"

namespace qorv::ui {

// The whole program: the platform's ports, the windows as the model's dialogs
// and message boxes, the model and the binding between them.
class LauncherApp {
 public:
  LauncherApp();

  // Start-up in the working folder of the process on this host, then the
  // first showing.
  void FormCreate(const std::string& working_folder, const launcher::HostFacts& host);

  LauncherWindows& windows() { return windows_; }
  launcher::Launcher& model() { return launcher_; }
  LauncherBinding& binding() { return binding_; }

 private:
  platform::IniFile settings_;
  platform::LocalFiles files_;
  platform::ClockRandom random_;
  platform::ProgramRunner programs_;
  LauncherWindows windows_;
  WindowMessages messages_{&windows_.main};
  WindowDialogs dialogs_;
  launcher::Launcher launcher_;
  LauncherBinding binding_;
};

}  // namespace qorv::ui
