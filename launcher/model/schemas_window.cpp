/*
 * Keeps a pressed scheme and a confirmed one: a click moves the first, OK copies it to the second,
 * Cancel copies it back.
 */
#include "launcher/model/schemas_window.h"

namespace qorv::launcher {

void SchemasWindow::FormCreate() {
  current_ = committed_ = 1;
  LoadSchemePictures(true);
}

// Renews the caption, which Cancel leaves at the last clicked scheme.
void SchemasWindow::FormActivate() { caption_ = "Current : " + Hint(current_); }

void SchemasWindow::SS_1Click(int tag) {
  // A tag outside 1..6 changes nothing.
  if (tag < 1 || tag > static_cast<int>(kSchemeHints.size())) return;
  current_ = tag;
  caption_ = "Current : " + Hint(current_);
}

void SchemasWindow::Button1Click() { committed_ = current_; }

// Cancel presses the committed button again.
void SchemasWindow::Button2Click() { current_ = committed_; }

std::string SchemasWindow::Hint(int tag) {
  if (tag < 1 || tag > static_cast<int>(kSchemeHints.size())) return "";
  return std::string(kSchemeHints[tag - 1]);
}

}  // namespace qorv::launcher
