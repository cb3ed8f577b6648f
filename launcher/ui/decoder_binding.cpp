// The "Decoder" page and its start button.

#include <QCheckBox>
#include <QPushButton>

#include "launcher/ui/launcher_binding.h"
#include "launcher/ui/named_control.h"

namespace qorv::ui {

// Widgets are looked up by the object names that DecoderPage gives them, so a name has to change
// in both places together. The fields are handed over as references into the decoder state, not as
// copies.
void LauncherBinding::BindDecoderPage() {
  MainWindow& main = windows_.main;
  launcher::DecoderPage& d = state().decoder;
  using launcher::FrameRateChoice;
  using launcher::OutputFormatRadio;
  using launcher::VerboseRadio;

  // Each radio button is paired with the enum value it stands for, and the group as a whole shares
  // one field, here Verbose.
  values_.Radios<VerboseRadio>({{Named<QRadioButton>(main, "DV_0"), VerboseRadio::DV_0},
                                {Named<QRadioButton>(main, "DV_1"), VerboseRadio::DV_1},
                                {Named<QRadioButton>(main, "DV_2"), VerboseRadio::DV_2}},
                               d.Verbose);
  values_.Radios<OutputFormatRadio>({{Named<QRadioButton>(main, "DO_1"), OutputFormatRadio::DO_1},
                                     {Named<QRadioButton>(main, "DO_2"), OutputFormatRadio::DO_2},
                                     {Named<QRadioButton>(main, "DO_6"), OutputFormatRadio::DO_6}},
                                    d.Output_Format);
  values_.Text(Named<QLineEdit>(main, "D_FNAME"), d.D_FNAME);
  const std::pair<const char*, bool&> ticks[] = {
      {"DQ_Key_Check", d.DQ_Key_Check}, {"DR_Key_Check", d.DR_Key_Check}, {"DT_Key_Check", d.DT_Key_Check},
      {"DX_Key_Check", d.DX_Key_Check}, {"DL_Key_Check", d.DL_Key_Check}, {"DEC_Win_Show", d.DEC_Win_Show},
      {"DEC_param_Show", d.DEC_param_Show}};
  // The pairs hold bool references, so ticked is still the model's own field although the table is
  // local to this method.
  for (const auto& [name, ticked] : ticks) values_.Ticked(Named<QCheckBox>(main, name), ticked);
  values_.Radios<FrameRateChoice>({{Named<QRadioButton>(main, "F99_Check"), FrameRateChoice::F99_Check},
                                   {Named<QRadioButton>(main, "F0_Check"), FrameRateChoice::F0_Check},
                                   {Named<QRadioButton>(main, "DD_Check"), FrameRateChoice::DD_Check}},
                                  d.Frame_Rate);
  values_.Number(Named<SpinEdit>(main, "DD_Spin"), d.DD_Spin);

  values_.Clicked(Named<QPushButton>(main, "StrDecoder"), [this] {
    // The revision has to be read before the click handler runs, because a changed number
    // afterwards is the sign of a new decode. If it goes from 4 to 5 and DO_6 is chosen, the
    // picture view opens with Last_Decoded; if it stays at 4, nothing opens.
    const int before = state().decoder.Decode_Revision;
    launcher_.StrDecoderClick();
    // "Windows 95/NT display": the decoded pictures are shown in the picture view.
    if (state().decoder.Decode_Revision != before && state().decoder.Output_Format == launcher::OutputFormatRadio::DO_6)
      ShowPictureView(state().decoder.Last_Decoded);
  });
}

}  // namespace qorv::ui
