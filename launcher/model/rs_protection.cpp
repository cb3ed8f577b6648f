// The RS level arithmetic of the protection panel: base slider, row sliders,
// offset buttons and partition check boxes.

#include "launcher/model/launcher.h"
#include "launcher/model/rs_levels.h"

namespace qorv::launcher {

namespace {

bool ValidRow(int row) { return row >= 0 && row < static_cast<int>(kRsRows.size()); }

}  // namespace

void Launcher::SetRxSlider(int position) {
  position = ClampSliderPosition(position);
  if (position == state.resilience.RxSlider) return;
  state.resilience.RxSlider = position;
  RxSliderChange();
}

void Launcher::RxSliderChange() {
  ResiliencePage& dp = state.resilience;
  for (int row = 0; row < static_cast<int>(dp.Rows.size()); ++row) {
    RsRow& r = dp.Rows[row];
    if (r.button_down) {
      // A fixed row that does not move keeps its caption.
      SetRowSlider(row, LevelIndex(dp.RxSlider, r.offset));
    } else {
      r.offset = RSLevels[r.slider] - RSLevels[dp.RxSlider];
    }
  }
}

void Launcher::RSA_2Click(int tag) { SetRxSlider(tag); }

void Launcher::SetRowSlider(int row, int position) {
  if (!ValidRow(row)) return;
  position = ClampSliderPosition(position);
  if (position == state.resilience.Rows[row].slider) return;
  state.resilience.Rows[row].slider = position;
  RowSliderChange(row);
}

void Launcher::RowSliderChange(int row) {
  if (!ValidRow(row)) return;
  RsRow& r = state.resilience.Rows[row];
  r.offset = RSLevels[r.slider] - RSLevels[state.resilience.RxSlider];
}

void Launcher::RowButtonClick(int row) {
  if (!ValidRow(row)) return;
  state.resilience.Rows[row].button_down = !state.resilience.Rows[row].button_down;
}

// A partition box stays ticked; "DCT low" and "DCT hight" go together.
void Launcher::RowCheckClick(int row) {
  if (!ValidRow(row)) return;
  ResiliencePage& dp = state.resilience;
  dp.Rows[row].checked = true;
  if (row == 4 || row == 5) dp.Rows[4].checked = dp.Rows[5].checked = true;
  SetDP4Layout(dp.DP_4_Panel, kRsRows[row].layout_case);
}

}  // namespace qorv::launcher
