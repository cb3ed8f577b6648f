#pragma once

#include <optional>
#include <string>

namespace qorv::launcher {

// What a window shows of one control beyond its value. Fields left empty
// (caption, hint) mean the window keeps the fixed text of its layout.
struct ControlView {
  bool enabled = true;
  bool visible = true;
  std::optional<std::string> caption;
  std::optional<std::string> hint;
  // Spin edits: window colour while active, button-face colour while not.
  bool window_colour = true;
};

}  // namespace qorv::launcher
