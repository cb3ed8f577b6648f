/*
 * Wires ports, windows, model and binding together at construction; start-up then runs the model
 * first and shows its result.
 */
#include "launcher/ui/launcher_app.h"

#include "launcher/platform/host_style.h"
#include "launcher/ui/output_windows.h"

namespace qorv::ui {

// Members are built in declaration order, so the callback given to dialogs_ must not run before
// binding_, the last one, exists.
LauncherApp::LauncherApp()
    : dialogs_(windows_, [this] { binding_.Refresh(); }),
      launcher_({messages_, programs_, files_, settings_, random_, dialogs_}, platform::HostStyle()),
      binding_(launcher_, windows_) {
  programs_.SetOutputHook([](std::shared_ptr<platform::ProgramOutput> output) { OpenOutputWindow(output); });
}

void LauncherApp::FormCreate(const std::string& working_folder, const launcher::HostFacts& host) {
  launcher_.FormCreate(working_folder, host);
  binding_.Refresh();
}

}  // namespace qorv::ui
