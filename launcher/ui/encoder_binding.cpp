// The "Encoder" page and its start button.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "launcher/ui/launcher_binding.h"
#include "launcher/ui/named_control.h"
#include "launcher/ui/path_edit.h"

namespace qorv::ui {

// Widgets made by EncoderPage are found by name and tied to the encoder state. Simple values go
// through values_ alone, while the format box and the scheme file need their own connections and a
// matching AlsoShow to bring the model's value back to the widget.
void LauncherBinding::BindEncoderPage() {
  MainWindow& main = windows_.main;
  launcher::EncoderPage& e = state().encoder;
  using launcher::FrameRateRadio;
  using launcher::SliceOrderRadio;
  using launcher::SliceShapeRadio;

  values_.Number(Named<SpinEdit>(main, "IM_Start"), e.IM_Start);
  values_.Number(Named<SpinEdit>(main, "IM_End"), e.IM_End);

  auto* format = Named<QComboBox>(main, "CodingForm_Box");
  // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so showing the
  // model's index does not come back as an edit. One function stores the index, the other tells
  // the launcher of the change.
  QObject::connect(format, &QComboBox::activated, format, [this, &e](int index) {
    values_.Edited([&e, index] { e.CodingForm_Box = index; }, [this] { launcher_.CodingForm_BoxChange(); });
  });
  values_.AlsoShow([format, &e] {
    QStringList items;
    for (const std::string& item : e.CodingForm_Items) items << QString::fromStdString(item);
    // Signals of the box stay muted until this function returns, covering clear, addItems and
    // setCurrentIndex.
    const QSignalBlocker quiet(format);
    QStringList shown;
    for (int i = 0; i < format->count(); ++i) shown << format->itemText(i);
    // The list is refilled only when its texts differ from the model's, so an ordinary refresh
    // leaves the items alone. The index must come after this step: clearing drops the selection
    // and adding items selects the first one, so a model index of 1 would otherwise be shown as 0.
    if (shown != items) {
      format->clear();
      format->addItems(items);
    }
    if (format->currentIndex() != e.CodingForm_Box) format->setCurrentIndex(e.CodingForm_Box);
  });

  values_.Text(Named<QLineEdit>(main, "BitStream_FNAME"), e.BitStream_FNAME,
               [this] { launcher_.BitStream_FNAMEChange(); });
  // These three edits are built read-only on the page, so they are bound for showing and have no
  // change handler.
  values_.Shown(Named<QLineEdit>(main, "Rec_FNAME"), e.Rec_FNAME);
  values_.Shown(Named<QLineEdit>(main, "Diff_FNAME"), e.Diff_FNAME);
  values_.Shown(Named<QLineEdit>(main, "TRACE_FNAME"), e.TRACE_FNAME);

  // The option buttons: their spins follow them through the model's views.
  const std::tuple<const char*, bool&, const char*, launcher::SpinValue&> options[] = {
      {"S_But", e.S_But, "IPS_Spin", e.IPS_Spin},       {"Q_But", e.Q_But, "QP_Spin", e.QP_Spin},
      {"I_But", e.I_But, "QPFF_Spin", e.QPFF_Spin},     {"R_But", e.R_But, "BitRate_Spin", e.BitRate_Spin},
      {"SS_But", e.SS_But, "Skip_Spin", e.Skip_Spin},   {"F_But", e.F_But, "F_key_Spin", e.F_key_Spin},
      {"U_But", e.U_But, "U_key_Spin", e.U_key_Spin},   {"G_But", e.G_But, "G_Key_Spin", e.G_Key_Spin}};
  // Each entry binds a button and its spin together, such as Q_But with QP_Spin. The tuple holds
  // references, so both bindings receive the model's own fields.
  for (const auto& [button, down, spin, value] : options) {
    values_.Ticked(Named<QToolButton>(main, button), down);
    values_.Number(Named<SpinEdit>(main, spin), value);
  }
  values_.Radios<FrameRateRadio>({{Named<QRadioButton>(main, "RFR_25"), FrameRateRadio::RFR_25},
                                  {Named<QRadioButton>(main, "RFR_30"), FrameRateRadio::RFR_30}},
                                 e.Reference_Frame_Rate);

  const std::pair<const char*, bool&> ticks[] = {
      {"O_Key_Check", e.O_Key_Check}, {"W_Key_Check", e.W_Key_Check}, {"T_Key_Check", e.T_Key_Check},
      {"C_key_Check", e.C_key_Check}, {"Y_Key_Check", e.Y_Key_Check}, {"K_Key_Check", e.K_Key_Check},
      {"EN_Win_show", e.EN_Win_show}, {"EN_Param_Show", e.EN_Param_Show}};
  for (const auto& [name, ticked] : ticks) values_.Ticked(Named<QCheckBox>(main, name), ticked);

  // The slice panel.
  values_.Radios<SliceShapeRadio>({{Named<QRadioButton>(main, "K_1_Switch"), SliceShapeRadio::K_1_Switch},
                                   {Named<QRadioButton>(main, "K_2_Switch"), SliceShapeRadio::K_2_Switch}},
                                  e.Slice_Shape);
  // The ordering is a field apart from the slice shape, matching the separate radio group on the
  // page.
  values_.Radios<SliceOrderRadio>({{Named<QRadioButton>(main, "K21_Switch"), SliceOrderRadio::K21_Switch},
                                   {Named<QRadioButton>(main, "K22_Switch"), SliceOrderRadio::K22_Switch}},
                                  e.Slice_Order);
  values_.Number(Named<SpinEdit>(main, "FRS_Speen"), e.FRS_Speen);
  auto* schemeFile = Named<PathEdit>(main, "SK_FNAME");
  // The name and the flag are copied into the inner function, so it does not depend on the
  // signal's arguments staying alive.
  QObject::connect(schemeFile, &PathEdit::afterDialog, schemeFile, [this](const QString& name, bool confirmed) {
    Run([this, name, confirmed] { launcher_.SK_FNAMEAfterDialog(name.toStdString(), confirmed); });
  });
  QObject::connect(schemeFile, &PathEdit::textChanged, schemeFile,
                   [this] { Run([this] { launcher_.SK_FNAMEChange(); }); });
  // The file name comes from the encoder state, but the folder where the dialog starts comes from
  // the codec state.
  values_.AlsoShow([this, schemeFile, &e] {
    schemeFile->setText(QString::fromStdString(e.SK_FNAME));
    schemeFile->setStartFolder(QString::fromStdString(state().codec.SK_FNAME_InitialDir));
  });

  values_.Clicked(Named<QPushButton>(main, "StrEncoder"), [this] { launcher_.StartEncoderClick(); });
}

}  // namespace qorv::ui
