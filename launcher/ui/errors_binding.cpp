// The "Errors" page: single runs, batches and the PSNR summary.

#include <QCheckBox>
#include <QPushButton>

#include "launcher/ui/controls.h"
#include "launcher/ui/launcher_binding.h"
#include "launcher/ui/named_control.h"

namespace qorv::ui {

// The page shows two parts of the state: the errors page itself and the custom errors, whose
// widget names begin with X_ for the most part. Both are bound through the same tables, since the
// widgets sit in one window.
void LauncherBinding::BindErrorsPage() {
  MainWindow& main = windows_.main;
  launcher::ErrorsPage& p = state().errors;
  launcher::CustomErrors& x = state().custom;

  values_.Text(Named<QLineEdit>(main, "BS_FNAME"), p.BS_FNAME);
  values_.Text(Named<QLineEdit>(main, "ErrorBS_FNAME"), p.ErrorBS_FNAME);
  values_.Text(Named<QLineEdit>(main, "PSNR_out"), p.PSNR_out);

  const std::pair<const char*, launcher::SpinValue&> spins[] = {
      {"Iseed_Spin", p.Iseed_Spin},     {"EBR_Spin", p.EBR_Spin},       {"BER_Spin", p.BER_Spin},
      {"P_Iseed_Spin", p.P_Iseed_Spin}, {"P_EBR_Spin", p.P_EBR_Spin},   {"P_BER_Spin", p.P_BER_Spin},
      {"X_Iseed_Spin", x.X_Iseed_Spin}, {"X_Prob_Spin", x.X_Prob_Spin}, {"X_START_Spin", x.X_START_Spin}};
  // Value is a reference to the model's SpinValue, so the local table can go out of scope after
  // the loop.
  for (const auto& [name, value] : spins) values_.Number(Named<SpinEdit>(main, name), value);

  const std::pair<const char*, bool&> ticks[] = {
      {"ZEKRA", p.ZEKRA},               {"VOLMAR", p.VOLMAR},           {"PSNR_Check", p.PSNR_Check},
      {"A_PSNR", p.A_PSNR},             {"XXX_Check", x.XXX_Check},     {"One_Check", x.One_Check},
      {"X_PHEAD_mode", x.X_PHEAD_mode}, {"X_HEAD_mode", x.X_HEAD_mode}, {"X_COD_mode", x.X_COD_mode},
      {"X_CBPY_mode", x.X_CBPY_mode},   {"X_MV_mode", x.X_MV_mode},     {"X_DCT_mode", x.X_DCT_mode}};
  // QAbstractButton is the common base needed here: A_PSNR is a radio button, while the others are
  // check boxes.
  for (const auto& [name, ticked] : ticks) values_.Ticked(Named<QAbstractButton>(main, name), ticked);

  // Both generator "More" buttons share one handler that reads their tag.
  for (const char* name : {"ER_MORE", "PE_MORE"}) {
    // The pointer is copied into the handler, so each button reads its own tag when clicked:
    // ER_MORE gives 0 and PE_MORE gives 1.
    auto* more = Named<QPushButton>(main, name);
    values_.Clicked(more, [this, more] { launcher_.ER_MOREClick(TagOf(more)); });
  }
  // This button has its own handler because its tag is also 0 and could not be told from ER_MORE.
  values_.Clicked(Named<QPushButton>(main, "CE_MORE"), [this] { launcher_.CE_MOREClick(); });
  values_.Clicked(Named<QPushButton>(main, "PSNR_Update"), [this] { launcher_.PSNR_UpdateClick(); });
  values_.Clicked(Named<QPushButton>(main, "BitBtn2"), [this] { launcher_.BitBtn2Click(); });
}

}  // namespace qorv::ui
