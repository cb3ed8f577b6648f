#pragma once

#include <memory>

#include "launcher/platform/program_output.h"

namespace qorv::ui {

class OutputWindow;

// Opens an output window for a program started with a normal window: what the
// program wrote so far, then its live output and its end. Closing the window
// leaves the program running; its later output is simply not shown.
OutputWindow* OpenOutputWindow(const std::shared_ptr<platform::ProgramOutput>& output);

}  // namespace qorv::ui
