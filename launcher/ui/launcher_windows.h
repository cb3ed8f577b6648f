#pragma once

#include <vector>

#include "launcher/ui/command_line_dialog.h"
#include "launcher/ui/compare_window.h"
#include "launcher/ui/fixed_slice_dialog.h"
#include "launcher/ui/main_window.h"
#include "launcher/ui/packet_options_dialog.h"

namespace qorv::ui {

// All windows of the program, created at start-up in this order and kept to
// the end: the main window, then the three dialogs; the Compare Window layout.
struct LauncherWindows {
  LauncherWindows();

  // The windows that show the model's state.
  std::vector<QWidget*> bound() { return {&main, &packetOptions, &commandLine, &sliceSchemes}; }

  MainWindow main;
  PacketOptionsDialog packetOptions{&main};
  CommandLineDialog commandLine{&main};
  FixedSliceDialog sliceSchemes{&main};
  CompareWindow compare;
};

// The look of the program: its title and a compact font that fits the pages.
void ApplyLauncherLook();

}  // namespace qorv::ui
