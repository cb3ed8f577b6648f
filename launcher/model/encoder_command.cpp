// The encoder's parameter text, the encoder start and the review step shared
// with the decoder.

#include "launcher/model/launcher.h"

namespace qorv::launcher {

namespace {

// Compares in lower case, so "CLIP.QCIF" is accepted too.
bool EncoderSourceExtension(const std::string& extension) {
  std::string lower = LowerCase(extension);
  return lower == ".qcif" || lower == ".sqcif";
}

}  // namespace

// Returns nothing once a message has been shown, either for the source or for a missing slice
// file. WriteCustomErrorBatch uses this text as well, and finds the stream name in it as the word
// after "-B".
std::optional<std::string> Launcher::BuildEncoderParams() {
  const EncoderPage& e = state.encoder;
  std::string source = SourcePath();
  if (!ports_.files.Exists(source) || !EncoderSourceExtension(ExtensionPart(style_, source))) {
    ports_.messages.Show("Select correct Filename..");
    return std::nullopt;
  }
  std::string text;
  text += " -i " + Arg(source);
  text += " -a " + e.IM_Start.Text();
  text += " -b " + e.IM_End.Text();
  text += " -B " + Arg(StreamPath(e.BitStream_FNAME));
  if (e.O_Key_Check) text += " -o " + Arg(TempPath(e.Rec_FNAME));
  // The list index counts from 0 and the option from 1, so the first entry gives " -x 1".
  text += " -x " + std::to_string(e.CodingForm_Box + 1);
  if (e.S_But) text += " -s " + e.IPS_Spin.Text();
  if (e.Q_But) text += " -q " + e.QP_Spin.Text();
  if (e.I_But) text += " -I " + e.QPFF_Spin.Text();
  // A ticked box with a rate of 0 leaves the option out. The spin holds thousands: 64 is written
  // as 64000.
  if (e.R_But && e.BitRate_Spin.value != 0) {
    text += " -r " + NumberText(e.BitRate_Spin.value * 1000);
  }
  if (e.SS_But) text += " -S " + e.Skip_Spin.Text();
  text += e.Reference_Frame_Rate == FrameRateRadio::RFR_25 ? " -Z 25" : " -Z 30";
  if (e.F_But) text += " -F " + e.F_key_Spin.Text();
  if (View("U_But").enabled && e.U_But) text += " -U " + e.U_key_Spin.Text();
  // Data partitioning overrides the G settings. DP_checkClick sets the spin to 1 as well, but this
  // branch keeps the value at 1 even if the spin is edited afterwards.
  if (state.resilience.DP_check) {
    text += " -g 1";
  } else if (e.G_But) {
    text += " -g " + e.G_Key_Spin.Text();
  }
  if (e.W_Key_Check) text += " -w " + Arg(TempPath(e.Diff_FNAME));
  if (e.C_key_Check) text += " -C ";
  if (e.T_Key_Check) text += " -t " + Arg(TempPath(e.TRACE_FNAME));
  // A tick counts only while the control is enabled, so one left over from another mode or setting
  // adds nothing.
  if (e.K_Key_Check && View("K_Key_Check").enabled) {
    if (e.Slice_Shape == SliceShapeRadio::K_1_Switch) {
      text += " -K fs " + e.FRS_Speen.Text();
    } else {
      if (e.SK_FNAME.empty()) {
        ports_.messages.Show("Missing NAME of Slice structure definition FILE!");
        return std::nullopt;
      }
      text += e.Slice_Order == SliceOrderRadio::K21_Switch ? " -K rs " : " -K ra ";
      text += Arg(TempPath(e.SK_FNAME));
    }
  }
  if (state.resilience.DP_check) text += " -9 " + DPArgument();
  // Must stay the last piece: WriteCustomErrorBatch recognises these arguments at the end of the
  // text and swaps the seed there.
  if (state.custom.XXX_Check) text += " -1" + CustomErrorArgument();
  return text;
}

void Launcher::StartEncoderClick() {
  std::string program = ReferenceMode() ? state.paths.RENCODER_NAME : state.paths.ENCODER_NAME;
  std::optional<std::string> parameters = BuildEncoderParams();
  if (!parameters) return;
  ShowState show = state.encoder.EN_Win_show ? ShowState::kNormal : ShowState::kMinimised;
  // The result is dropped because nothing here depends on whether the review was cancelled.
  ReviewAndStart(program, *parameters, ProgramFolder(program), show,
                 state.encoder.EN_Param_Show);
}

// With review off the parameters go out as given. The program itself is fixed by the argument:
// editing its name in the reviewed line has no effect, since only the text after ">>" is used.
bool Launcher::ReviewAndStart(const std::string& program, const std::string& parameters,
                              const std::string& working_folder, ShowState show, bool review) {
  std::string chosen = parameters;
  if (review) {
    std::optional<std::string> line = ports_.dialogs.ReviewCommandLine(program + " >> " + parameters);
    if (!line) return false;
    // Only a ">>" after the first two characters separates an edited text.
    size_t at = line->find(">>");
    // From "qorv >> -i a" the part " -i a" is kept. Without a usable separator the composed
    // parameters stand.
    if (at != std::string::npos && at >= 2) chosen = line->substr(at + 2);
  }
  // Done only after the review, so a cancelled start creates no folders.
  MakeFirstStartFolders();
  // Whether the program started is not checked: the launcher never waits for it.
  ports_.programs.Start({program, chosen, working_folder, show, state.paths.TEMP_Folder});
  return true;
}

}  // namespace qorv::launcher
