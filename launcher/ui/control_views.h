#pragma once

#include <QWidget>
#include <functional>
#include <string_view>

#include "launcher/model/control_view.h"

namespace qorv::ui {

// Gives every named control under the root what the model says it shows:
// enabled and visible state, caption and hint where the model sets them, and
// the window or button-face colour of spin edits. The root window takes only
// its caption; windows owned by it are left out.
using ControlViewSource = std::function<launcher::ControlView(std::string_view control)>;
void ApplyControlViews(QWidget& root, const ControlViewSource& view);

void ApplyControlView(QWidget& control, const launcher::ControlView& view);

}  // namespace qorv::ui
