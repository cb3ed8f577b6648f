#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qorv::launcher {

inline constexpr std::array<std::string_view, 6> kSchemeHints = {
    "GOB scheme",           "Half GOB scheme",           "Light centered scheme",
    "Heavy centered scheme", "Consentrated  lines scheme", "Vertical GOB scheme"};

// State of the "Fixed Slice schemas" window: the scheme pressed now and the
// one last confirmed with OK, by tag 1..6 (buttons SS_1 .. SS_6).
class SchemasWindow {
 public:
  SchemasWindow() { FormCreate(); }

  void FormCreate();
  void FormActivate();
  void SS_1Click(int tag);  // shared by the six scheme buttons
  void Button1Click();      // OK
  void Button2Click();      // Cancel
  // Picks the QCIF or the SQCIF set of scheme pictures.
  void LoadSchemePictures(bool qcif) { qcif_pictures_ = qcif; }

  int CurrentScheme() const { return current_; }
  int CommittedScheme() const { return committed_; }
  bool QcifPictures() const { return qcif_pictures_; }
  const std::string& Caption() const { return caption_; }
  // True for the one scheme button that is down.
  bool Down(int tag) const { return tag == current_; }

  static std::string Hint(int tag);

 private:
  int current_ = 1;
  int committed_ = 1;
  bool qcif_pictures_ = true;
  std::string caption_;
};

}  // namespace qorv::launcher
