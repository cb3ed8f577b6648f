// Which controls are enabled or visible and what their captions and hints
// read, as one table of rules over the state.

#include <array>

#include "launcher/model/launcher.h"
#include "launcher/model/rs_levels.h"

namespace qorv::launcher {

namespace {

using S = LauncherState;

// Chooses between paired controls: RENCODER_NAME and RDECODER_NAME show when it is true,
// ENCODER_NAME and DECODER_NAME when it is false.
bool Ref(const S& s) { return s.codec.R_Dax_Switch; }
// Most error resilience controls hang on this tick. It also locks G_Key_Spin, because
// BuildEncoderParams then writes a fixed "-g 1" whatever the spin holds.
bool DP(const S& s) { return s.resilience.DP_check; }

// Visible and enabled are independent answers: a hidden control may still be enabled, and code
// that asks View has to read the field it means.
ControlView Shown(bool visible, bool enabled) {
  ControlView view;
  view.enabled = enabled;
  view.visible = visible;
  return view;
}
ControlView Enabled(bool enabled) { return Shown(true, enabled); }
ControlView Visible(bool visible) { return Shown(visible, true); }
// A spin edit follows its option button and is painted accordingly.
ControlView Spin(bool enabled) {
  ControlView view = Enabled(enabled);
  // The field defaults to true, so without this line a disabled spin would keep its active colour.
  view.window_colour = enabled;
  return view;
}
ControlView Captioned(ControlView view, const std::string& caption) {
  // Setting the optional replaces the window's layout text, even when the new caption is empty. A
  // rule that wants the fixed text must leave the field unset.
  view.caption = caption;
  return view;
}
ControlView Hinted(ControlView view, const std::string& hint) {
  view.hint = hint;
  return view;
}

// The view function is a plain pointer, so its lambda can capture nothing and sees only the state.
// Answers that need the launcher itself, such as which encoder is configured or how large the
// source is, come from EncoderPageView instead.
struct Rule {
  std::string_view control;
  ControlView (*view)(const S&);
};

// View takes the first row whose name matches, so a second row for the same control would have no
// effect, and a row here hides whatever EncoderPageView or RsView says of that control. The rules
// reach beyond the windows: BuildEncoderParams and DPArgument ask View about U_But, K_Key_Check,
// RDP_mode_1 and RSA_Panel, so changing those rows changes the encoder's command line. For
// example, ticking SSlice disables K_Key_Check, and -K is then left out even if its box is still
// ticked.
const std::array kRules = {
    // Main window and "CODEC Version" page.
    Rule{"MAINForm", [](const S& s) { return Captioned({}, s.codec.Main_Caption); }},
    Rule{"Programs_Group",
         [](const S& s) { return Captioned({}, s.codec.Programs_Caption); }},
    Rule{"R_Dax_Switch", [](const S& s) { return Hinted({}, s.codec.R_Dax_Switch_Hint); }},
    Rule{"ENCODER_NAME", [](const S& s) { return Visible(!Ref(s)); }},
    Rule{"DECODER_NAME", [](const S& s) { return Visible(!Ref(s)); }},
    Rule{"RENCODER_NAME", [](const S& s) { return Visible(Ref(s)); }},
    Rule{"RDECODER_NAME", [](const S& s) { return Visible(Ref(s)); }},

    // "Encoder" page.
    Rule{"IPS_Spin", [](const S& s) { return Spin(s.encoder.S_But); }},
    Rule{"QP_Spin", [](const S& s) { return Spin(s.encoder.Q_But); }},
    Rule{"QPFF_Spin", [](const S& s) { return Spin(s.encoder.I_But); }},
    Rule{"BitRate_Spin", [](const S& s) { return Spin(s.encoder.R_But); }},
    Rule{"Skip_Spin", [](const S& s) { return Spin(s.encoder.SS_But); }},
    Rule{"U_But", [](const S& s) { return Enabled(Ref(s)); }},
    Rule{"U_Label", [](const S& s) { return Enabled(Ref(s)); }},
    Rule{"U_key_Spin", [](const S& s) { return Spin(Ref(s) && s.encoder.U_But); }},
    Rule{"G_Key_Spin", [](const S& s) { return Spin(s.encoder.G_But && !DP(s)); }},
    Rule{"C_key_Check", [](const S& s) { return Enabled(Ref(s)); }},
    Rule{"Y_Key_Check", [](const S&) { return Enabled(false); }},
    Rule{"K_Key_Check", [](const S& s) { return Enabled(!s.resilience.SSlice); }},
    Rule{"K_1_Switch", [](const S& s) { return Enabled(s.encoder.K_Key_Check); }},
    Rule{"K_2_Switch", [](const S& s) { return Enabled(s.encoder.K_Key_Check); }},
    Rule{"FRS_Label", [](const S& s) { return Enabled(s.encoder.K_Key_Check); }},
    Rule{"FRS_Speen", [](const S& s) { return Enabled(s.encoder.K_Key_Check); }},
    Rule{"SK_Label", [](const S& s) { return Enabled(s.encoder.K_Key_Check); }},
    Rule{"SK_FNAME", [](const S& s) { return Enabled(s.encoder.K_Key_Check); }},
    Rule{"K21_Switch",
         [](const S& s) {
           // The radio keeps its value while K_Key_Check is off, so both have to be tested.
           // BuildEncoderParams reads the slice order under the same tick and only when K_1_Switch
           // is not chosen.
           return Enabled(s.encoder.K_Key_Check &&
                          s.encoder.Slice_Shape == SliceShapeRadio::K_2_Switch);
         }},
    Rule{"K22_Switch",
         [](const S& s) {
           // Same condition as K21_Switch: the two are the choices of one Slice_Order setting and
           // must be open or closed together.
           return Enabled(s.encoder.K_Key_Check &&
                          s.encoder.Slice_Shape == SliceShapeRadio::K_2_Switch);
         }},

    // "Decoder" page.
    Rule{"DD_Spin",
         [](const S& s) { return Spin(s.decoder.Frame_Rate == FrameRateChoice::DD_Check); }},

    // "Errors" page.
    Rule{"Iseed_Spin", [](const S& s) { return Enabled(s.errors.ZEKRA); }},
    Rule{"EBR_Spin", [](const S& s) { return Enabled(s.errors.ZEKRA); }},
    Rule{"BER_Spin", [](const S& s) { return Enabled(s.errors.ZEKRA); }},
    Rule{"Iseed_Label", [](const S& s) { return Enabled(s.errors.ZEKRA); }},
    Rule{"EBR_Label", [](const S& s) { return Enabled(s.errors.ZEKRA); }},
    Rule{"BER_Label", [](const S& s) { return Enabled(s.errors.ZEKRA); }},
    Rule{"ER_MORE", [](const S& s) { return Enabled(s.errors.ZEKRA); }},
    Rule{"P_Iseed_Spin", [](const S& s) { return Enabled(s.errors.VOLMAR); }},
    Rule{"P_EBR_Spin", [](const S& s) { return Enabled(s.errors.VOLMAR); }},
    Rule{"P_BER_Spin", [](const S& s) { return Enabled(s.errors.VOLMAR); }},
    Rule{"P_Iseed_Label", [](const S& s) { return Enabled(s.errors.VOLMAR); }},
    Rule{"P_EBR_Label", [](const S& s) { return Enabled(s.errors.VOLMAR); }},
    Rule{"P_BER_Label", [](const S& s) { return Enabled(s.errors.VOLMAR); }},
    Rule{"PE_MORE", [](const S& s) { return Enabled(s.errors.VOLMAR); }},
    Rule{"PSNR_out", [](const S& s) { return Enabled(s.errors.PSNR_Check); }},
    Rule{"PSNR_out_Label", [](const S& s) { return Enabled(s.errors.PSNR_Check); }},
    Rule{"PSNR_Update", [](const S& s) { return Enabled(s.errors.PSNR_Check); }},
    Rule{"A_PSNR", [](const S& s) { return Enabled(s.errors.PSNR_Check); }},
    Rule{"PSNR_L",
         [](const S& s) {
           // The caption is filled in even while the label is hidden, so it is already current
           // when PSNR_Check makes it visible.
           return Captioned(Visible(s.errors.PSNR_Check), s.errors.PSNR_L);
         }},
    Rule{"XXX_Check", [](const S& s) { return Enabled(DP(s)); }},
    Rule{"Errors_In_Label", [](const S& s) { return Enabled(DP(s)); }},
    Rule{"X_Panel",
         [](const S& s) {
           // The hint is set in both cases, so switching DP on takes the advice away instead of
           // leaving it standing.
           return Hinted(Enabled(DP(s)), DP(s) ? "" : "Switch on DP mode !");
         }},
    Rule{"X_Iseed_Spin", [](const S& s) { return Enabled(s.custom.XXX_Check); }},
    Rule{"X_Prob_Spin", [](const S& s) { return Enabled(s.custom.XXX_Check); }},
    Rule{"X_START_Spin", [](const S& s) { return Enabled(s.custom.XXX_Check); }},
    Rule{"X_Iseed_Label", [](const S& s) { return Enabled(s.custom.XXX_Check); }},
    Rule{"X_Prob_Label", [](const S& s) { return Enabled(s.custom.XXX_Check); }},
    Rule{"X_START_Label", [](const S& s) { return Enabled(s.custom.XXX_Check); }},
    Rule{"One_Check", [](const S& s) { return Enabled(s.custom.XXX_Check); }},
    Rule{"X_PHEAD_mode", [](const S& s) { return Enabled(s.custom.XXX_Check); }},
    Rule{"X_HEAD_mode", [](const S& s) { return Enabled(s.custom.XXX_Check); }},
    Rule{"X_COD_mode", [](const S& s) { return Enabled(s.custom.XXX_Check); }},
    Rule{"X_CBPY_mode", [](const S& s) { return Enabled(s.custom.XXX_Check); }},
    Rule{"X_MV_mode", [](const S& s) { return Enabled(s.custom.XXX_Check); }},
    Rule{"X_DCT_mode", [](const S& s) { return Enabled(s.custom.XXX_Check); }},
    Rule{"CE_MORE", [](const S& s) { return Enabled(s.custom.XXX_Check); }},

    // "Error Resilense" page.
    Rule{"DP_mode_0", [](const S& s) { return Enabled(DP(s) && Ref(s)); }},
    Rule{"RDP_mode_1", [](const S& s) { return Shown(Ref(s), DP(s)); }},
    Rule{"RDP_USE_RVLC", [](const S& s) { return Shown(Ref(s), DP(s)); }},
    Rule{"RDP_1_Panel", [](const S& s) { return Visible(Ref(s)); }},
    Rule{"DP_mode_4", [](const S& s) { return Shown(!Ref(s), DP(s)); }},
    Rule{"DP_4_Panel", [](const S& s) { return Visible(!Ref(s)); }},
    Rule{"RSA_Panel", [](const S& s) { return Visible(!Ref(s)); }},
    Rule{"RxSlider", [](const S& s) { return Enabled(DP(s)); }},
    Rule{"RxSlider_Label", [](const S& s) { return Enabled(DP(s)); }},
    Rule{"SSlice", [](const S& s) { return Shown(!Ref(s), DP(s)); }},
    Rule{"SSlice_NAME",
         [](const S& s) {
           // Without DP the name and its button disappear, while the SSlice box itself stays
           // visible but greyed. With DP on and the box unticked, both are visible but disabled.
           return Captioned(Shown(DP(s) && !Ref(s), s.resilience.SSlice), s.resilience.SSlice_NAME);
         }},
    Rule{"SSlice_But",
         [](const S& s) { return Shown(DP(s) && !Ref(s), s.resilience.SSlice); }},
    Rule{"DIM2_DCT", [](const S& s) { return Shown(!Ref(s), DP(s)); }},
    Rule{"DIM2_SPIN",
         [](const S& s) {
           ControlView view = Spin(DP(s) && s.resilience.DIM2_DCT);
           // Spin always answers visible, so the visibility is overwritten afterwards. With DP and
           // DIM2_DCT ticked and Ref true, the spin is enabled and painted active but hidden.
           view.visible = !Ref(s);
           return view;
         }},
    Rule{"DIM2_Label",
         [](const S& s) { return Shown(!Ref(s), DP(s) && s.resilience.DIM2_DCT); }},

    // "Fixed Slice schemas" window.
    Rule{"SSlice_Form", [](const S& s) { return Captioned({}, s.schemas.Caption()); }},
};

// The six rows and six level labels of the RS protection panel.
std::optional<ControlView> RsView(const S& s, std::string_view control) {
  // The level labels follow DP alone; no row setting affects them.
  for (std::string_view label : kRsLevelLabels) {
    if (control == label) return Enabled(DP(s));
  }
  for (size_t row = 0; row < kRsRows.size(); ++row) {
    // The names in kRsRows and the settings in Rows are matched by index, so both must keep the
    // same order, and Rows needs an entry for every name.
    const RsRow& r = s.resilience.Rows[row];
    if (control == kRsRows[row].check) return Enabled(DP(s));
    // A pressed button fixes the row, so its slider is locked while the tick box and the button
    // stay usable; releasing the button frees the slider again.
    if (control == kRsRows[row].slider) return Enabled(DP(s) && !r.button_down);
    if (control == kRsRows[row].button) {
      // The button's caption is the row's offset as a number, so an offset of 2 reads "2"; its
      // hint tells whether the row is fixed or free.
      return Hinted(Captioned(Enabled(DP(s)), std::to_string(r.offset)),
                    std::string(r.button_down ? kFixedHint : kFreeHint));
    }
  }
  // No answer, as opposed to a default view, tells View that the control is not part of this
  // panel.
  return std::nullopt;
}

}  // namespace

// Asks three sources in turn: the table, the encoder page, then the RS panel. Names are compared
// exactly, including case, and one that matches nowhere gets the default view without any report,
// so a new control's name must be spelt as the window spells it.
ControlView Launcher::View(std::string_view control) const {
  for (const Rule& rule : kRules) {
    if (rule.control == control) return rule.view(state);
  }
  // Comes after the table because it does more work: it finds out which encoder is configured
  // before it compares any name, and for IM_Count_Label it looks up the source's size.
  if (std::optional<ControlView> encoder = EncoderPageView(control)) return *encoder;
  if (std::optional<ControlView> rs = RsView(state, control)) return *rs;
  return {};  // a control without rules: always enabled and visible
}

}  // namespace qorv::launcher
