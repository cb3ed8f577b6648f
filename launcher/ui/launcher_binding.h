#pragma once

#include <string_view>

#include "launcher/model/launcher.h"
#include "launcher/ui/launcher_windows.h"
#include "launcher/ui/value_bindings.h"

namespace qorv::ui {

// Binds the controls of all windows to the launcher's model: each control
// shows its value in `state`, each edit writes it and runs the operation named
// after the control's event, and after every event all windows are refreshed
// from the model. The windows hold no rules of their own.
class LauncherBinding {
 public:
  LauncherBinding(launcher::Launcher& launcher, LauncherWindows& windows);

  // Every window shows the model: values, then enabled and visible states,
  // captions and hints.
  void Refresh();

 private:
  void BindCodecPage();
  void BindEncoderPage();
  void BindDecoderPage();
  void BindErrorsPage();
  void BindResiliencePage();
  void BindDialogs();
  void BindResultsWindow();

 public:
  // The results window on the files the settings name, shown and raised.
  void ShowResults();
  // The results window's picture view, decoding that stream.
  void ShowPictureView(const std::string& stream);

 private:
  void UpdateResultsSources();

  // The user's event of a control: runs the operation, then the refresh.
  void Run(const ValueBindings::Event& operation) { values_.Edited({}, operation); }
  launcher::LauncherState& state() { return launcher_.state; }

  launcher::Launcher& launcher_;
  LauncherWindows& windows_;
  ValueBindings values_;
  int browserRevision_ = -1;  // the model's browser move shown last
};

}  // namespace qorv::ui
