/*
 * Sets up the bindings page by page, then redraws the windows from the model on request.
 */
#include "launcher/ui/launcher_binding.h"

#include "launcher/ui/control_views.h"

namespace qorv::ui {

LauncherBinding::LauncherBinding(launcher::Launcher& launcher, LauncherWindows& windows)
    : launcher_(launcher), windows_(windows), values_([this] { Refresh(); }) {
  BindCodecPage();
  BindEncoderPage();
  BindDecoderPage();
  BindErrorsPage();
  BindResiliencePage();
  BindDialogs();
  BindResultsWindow();
}

// Also the callback handed to values_, so edits end in the same redraw as an outside call.
void LauncherBinding::Refresh() {
  values_.Show();
  const ControlViewSource view = [this](std::string_view control) { return launcher_.View(control); };
  for (QWidget* window : windows_.bound()) ApplyControlViews(*window, view);
  UpdateResultsSources();
}

}  // namespace qorv::ui
