// The "Error Resilense" page: data partitioning, RS levels, fixed slices.

#include <QCheckBox>
#include <QSignalBlocker>
#include <QToolButton>

#include "launcher/model/rs_levels.h"
#include "launcher/ui/click_label.h"
#include "launcher/ui/controls.h"
#include "launcher/ui/launcher_binding.h"
#include "launcher/ui/named_control.h"
#include "launcher/ui/partition_layout_panel.h"
#include "launcher/ui/position_slider.h"

namespace qorv::ui {
namespace {

// A string_view need not end in a zero byte, so the copy supplies one for c_str(). The temporary
// lives to the end of the full expression: long enough for the Named call it feeds, but the
// pointer must not be kept.
std::string NameOf(std::string_view name) { return std::string(name); }

}  // namespace

// The callbacks registered here hold references into state().resilience, so that object and its
// Rows must keep their addresses for as long as the callbacks can run.
void LauncherBinding::BindResiliencePage() {
  MainWindow& main = windows_.main;
  launcher::ResiliencePage& r = state().resilience;
  using launcher::DpRadio;

  values_.Ticked(Named<QCheckBox>(main, "DP_check"), r.DP_check, [this] { launcher_.DP_checkClick(); });
  values_.Radios<DpRadio>({{Named<QRadioButton>(main, "DP_mode_0"), DpRadio::DP_mode_0},
                           {Named<QRadioButton>(main, "RDP_mode_1"), DpRadio::RDP_mode_1},
                           {Named<QRadioButton>(main, "DP_mode_4"), DpRadio::DP_mode_4}},
                          r.DP_Mode, [this](DpRadio radio) { launcher_.DP_mode_0Click(radio); });
  values_.Ticked(Named<QCheckBox>(main, "RDP_USE_RVLC"), r.RDP_USE_RVLC);
  values_.Ticked(Named<QCheckBox>(main, "DIM2_DCT"), r.DIM2_DCT);
  values_.Number(Named<SpinEdit>(main, "DIM2_SPIN"), r.DIM2_SPIN);
  values_.Ticked(Named<QCheckBox>(main, "SSlice"), r.SSlice);
  values_.Shown(Named<QLineEdit>(main, "SSlice_NAME"), r.SSlice_NAME);
  values_.Clicked(Named<QToolButton>(main, "SSlice_But"), [this] { launcher_.SSlice_ButClick(); });

  auto* dp4 = Named<PartitionLayoutPanel>(main, "DP_4_Panel");
  // Captures the panel pointer by value but the state by reference, so every run draws the layout
  // the model holds at that moment, not the one from binding time.
  values_.AlsoShow([dp4, &r] { dp4->setPicture(r.DP_4_Panel); });

  // RS levels: the model clamps positions and moves the rows that follow.
  auto* base = Named<PositionSlider>(main, "RxSlider");
  // The slider is also the context object, so the connection ends with it. The position goes to
  // the model first; what the slider finally shows comes back through the callback registered
  // below.
  QObject::connect(base, &PositionSlider::positionChanged, base,
                   [this](int position) { Run([this, position] { launcher_.SetRxSlider(position); }); });
  // The returned callback refers to the caller's int, not to a copy, so pass a lasting state
  // field; a temporary would dangle.
  auto showSlider = [](PositionSlider* slider, const int& position) {
    return [slider, &position] {
      // Without the blocker, setPosition would emit positionChanged during a refresh and send the
      // model's own value back into SetRxSlider or SetRowSlider.
      const QSignalBlocker quiet(slider);
      slider->setPosition(position);
    };
  };
  values_.AlsoShow(showSlider(base, r.RxSlider));
  for (const std::string_view name : launcher::kRsLevelLabels) {
    auto* level = Named<ClickLabel>(main, NameOf(name).c_str());
    QObject::connect(level, &ClickLabel::clicked, level,
                     [this, level] { Run([this, level] { launcher_.RSA_2Click(TagOf(level)); }); });
  }
  // One index selects both the widget names and the state row, so r.Rows needs an entry for each
  // kRsRows entry, in the same order. The handlers capture the index by value, since the loop
  // variable is gone when they run.
  for (int row = 0; row < static_cast<int>(launcher::kRsRows.size()); ++row) {
    const launcher::RsRowNames& names = launcher::kRsRows[row];
    launcher::RsRow& values = r.Rows[row];
    auto* slider = Named<PositionSlider>(main, NameOf(names.slider).c_str());
    QObject::connect(slider, &PositionSlider::positionChanged, slider, [this, row](int position) {
      Run([this, row, position] { launcher_.SetRowSlider(row, position); });
    });
    values_.AlsoShow(showSlider(slider, values.slider));
    // The model flips the offset button and keeps the partition box ticked.
    auto* offset = Named<QToolButton>(main, NameOf(names.button).c_str());
    values_.Clicked(offset, [this, row] { launcher_.RowButtonClick(row); });
    auto* check = Named<QCheckBox>(main, NameOf(names.check).c_str());
    values_.Clicked(check, [this, row] { launcher_.RowCheckClick(row); });
    // A checkable widget changes its own state when clicked; copying both fields back makes the
    // model's decision the one that is displayed.
    values_.AlsoShow([offset, check, &values] {
      offset->setChecked(values.button_down);
      check->setChecked(values.checked);
    });
  }
}

}  // namespace qorv::ui
