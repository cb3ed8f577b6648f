// The data-partitioning and custom error arguments of the encoder and the
// rules of the error resilience page that change settings.

#include "launcher/model/launcher.h"
#include "launcher/model/rs_levels.h"

namespace qorv::launcher {

std::string Launcher::DPArgument() const {
  const ResiliencePage& dp = state.resilience;
  int mode = dp.DPBaseMode;
  if (dp.DP_Mode == DpRadio::RDP_mode_1 && View("RDP_mode_1").enabled && dp.RDP_USE_RVLC) ++mode;
  if (dp.DP_Mode == DpRadio::DP_mode_4 && dp.DIM2_DCT) ++mode;
  if (dp.DP_Mode == DpRadio::DP_mode_4 && dp.SSlice) mode += 2;
  std::string text = std::to_string(mode) + " " + std::to_string(RSLevels[dp.RxSlider]);
  if (View("RSA_Panel").visible) {
    text += " ";
    for (const RsRow& row : dp.Rows) text += std::to_string(RSLevels[row.slider]);
  }
  // These two test only the tick: a box ticked in Dax mode still counts when hidden.
  if (dp.DIM2_DCT) text += " " + dp.DIM2_SPIN.Text();
  if (dp.SSlice) text += " " + std::to_string(state.schemas.CommittedScheme());
  return text;
}

std::string Launcher::CustomErrorArgument() const {
  return CustomErrorArgument(state.custom.X_Iseed_Spin.Text());
}

std::string Launcher::CustomErrorArgument(const std::string& seed) const {
  const CustomErrors& x = state.custom;
  auto flag = [](bool ticked) { return ticked ? "1" : "0"; };
  std::string text = std::string(" ") + flag(x.X_PHEAD_mode) + flag(x.X_HEAD_mode) +
                     flag(x.X_COD_mode) + flag(x.X_CBPY_mode) + flag(x.X_MV_mode) +
                     flag(x.X_DCT_mode);
  text += std::string(" ") + flag(x.One_Check);
  text += " " + x.X_START_Spin.Text();
  text += " " + seed + " " + x.X_Prob_Spin.Text();
  return text;
}

void Launcher::DP_checkClick() {
  // Data partitioning sends a sync after every GOB.
  if (state.resilience.DP_check) state.encoder.G_Key_Spin.Set(1);
}

void Launcher::DP_mode_0Click(DpRadio radio) {
  state.resilience.DP_Mode = radio;
  state.resilience.DPBaseMode = radio == DpRadio::DP_mode_0 ? 0 : 4;
}

void Launcher::SelectDpRadio(DpRadio radio) { DP_mode_0Click(radio); }

void Launcher::SSlice_ButClick() {
  SchemasWindow& schemas = state.schemas;
  schemas.LoadSchemePictures(state.encoder.CodingForm_Box == 1);
  schemas.FormActivate();
  if (ports_.dialogs.ShowSchemas()) {
    schemas.Button1Click();
    state.resilience.SSlice_NAME = SchemasWindow::Hint(schemas.CommittedScheme());
  } else {
    schemas.Button2Click();
  }
}

}  // namespace qorv::launcher
