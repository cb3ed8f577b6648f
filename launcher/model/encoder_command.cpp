// The encoder's parameter text, the encoder start and the review step shared
// with the decoder.

#include <algorithm>

#include "launcher/model/encoder_facts.h"
#include "launcher/model/launcher.h"

namespace qorv::launcher {

namespace {

// Case is ignored, so "CLIP.QCIF" passes. Both the picture count and the command use this test, so
// they accept the same files.
bool EncoderSourceExtension(const std::string& extension) {
  std::string lower = LowerCase(extension);
  return lower == ".qcif" || lower == ".sqcif";
}

}  // namespace

std::string Launcher::CurrentEncoder() const {
  return ReferenceMode() ? state.paths.RENCODER_NAME : state.paths.ENCODER_NAME;
}

// Looks only at the name and the remembered list, never into the file. A renamed kit encoder is
// therefore recognised only after LearnEncoder has seen it under exactly this path.
bool Launcher::KitEncoder() const {
  const std::string program = CurrentEncoder();
  const std::vector<std::string>& known = state.codec.Kit_Encoders;
  return NamesKitEncoder(style_, program) || std::find(known.begin(), known.end(), program) != known.end();
}

// Programs already recognised are skipped, which keeps the list free of duplicates and saves
// reading the file again. A program without the usage line is not remembered, so each call
// searches it anew.
void Launcher::LearnEncoder(const std::string& program) {
  std::vector<std::string>& known = state.codec.Kit_Encoders;
  if (program.empty() || NamesKitEncoder(style_, program) ||
      std::find(known.begin(), known.end(), program) != known.end())
    return;
  if (ports_.files.Holds(program, std::string(kKitEncoderUsage))) known.push_back(program);
}

// No answer means the count is unknown (other extension, no size, unknown format); 0 means the
// file is known to be shorter than one picture. Callers treat the two differently.
std::optional<long long> Launcher::SourcePictures() const {
  const std::string source = SourcePath();
  if (!EncoderSourceExtension(ExtensionPart(style_, source))) return std::nullopt;
  std::optional<long long> size = ports_.files.Size(source);
  if (!size) return std::nullopt;
  return PicturesInFile(*size, state.encoder.CodingForm_Box);
}

// Covers the controls that depend on the configured encoder or the source file. Any other name
// gets no answer, so that View can go on to its next source.
std::optional<ControlView> Launcher::EncoderPageView(std::string_view control) const {
  const bool kit = KitEncoder();
  for (const KitRefusedControl& refused : kKitRefusedControls) {
    if (control != refused.control) continue;
    ControlView view;
    view.enabled = !kit;
    view.hint = kit ? KitRefusedHint(refused.option) : std::string(refused.hint);
    return view;
  }
  // Kept out of the refused list because it also depends on F_But and has a colour to paint.
  if (control == "F_key_Spin") {
    ControlView view;
    view.enabled = view.window_colour = state.encoder.F_But && !kit;
    view.hint = kit ? KitRefusedHint('F') : "";
    return view;
  }
  if (control == "IM_Count_Label") {
    ControlView view;
    // Set before the count is tried, so an unknown count blanks the label instead of leaving the
    // layout's text.
    view.caption = "";
    view.hint = "Pictures in the source, counted from its size and the coding format";
    std::optional<long long> pictures = SourcePictures();
    if (!pictures) return view;
    const std::string name = FileNamePart(style_, SourcePath());
    if (*pictures == 0) {
      view.caption = name + " holds no whole picture of this format";
      return view;
    }
    const long long last = *pictures - 1;
    view.caption = name + ": " + std::to_string(*pictures) + (*pictures == 1 ? " picture" : " pictures") +
                   ", 0 to " + std::to_string(last);
    // The same comparison as in BuildEncoderParams, so the label and the command agree. With 150
    // pictures the last is 149, and an end of 200 is announced as stopping at 149.
    if (state.encoder.IM_End.value > static_cast<double>(last)) {
      *view.caption += "; the encoder stops at " + std::to_string(last);
      view.hint = "[-b] " + state.encoder.IM_End.Text() + " lies past the last picture, so the encoder is given -b " +
                  std::to_string(last) + "; the setting stays as it is";
    }
    return view;
  }
  return std::nullopt;
}

// Returns the parameters with a blank before each option, or nothing once the user has been told
// why. Text built before a late failure is simply dropped.
std::optional<std::string> Launcher::BuildEncoderParams() {
  const EncoderPage& e = state.encoder;
  std::string source = SourcePath();
  if (!ports_.files.Exists(source) || !EncoderSourceExtension(ExtensionPart(style_, source))) {
    ports_.messages.Show("Select correct Filename..");
    return std::nullopt;
  }
  // A stop picture past the end of the source is lowered to its last picture
  // for this run (the page says so); IM_End itself stays as the user set it.
  std::string stop = e.IM_End.Text();
  // When the count is unknown, neither limit is checked and both picture numbers go out as set.
  if (std::optional<long long> pictures = SourcePictures()) {
    const std::string name = FileNamePart(style_, source);
    if (*pictures == 0) {
      ports_.messages.Show(name + " holds no whole picture of the chosen coding format.");
      return std::nullopt;
    }
    const long long last = *pictures - 1;
    // Unlike the stop, a start past the end is refused, since no picture would be left to encode:
    // with 150 pictures, 149 is accepted and 150 is not.
    if (e.IM_Start.value > static_cast<double>(last)) {
      ports_.messages.Show("[-a] " + e.IM_Start.Text() + " lies past the last picture of " + name + " (" +
                           std::to_string(last) + ").");
      return std::nullopt;
    }
    if (e.IM_End.value > static_cast<double>(last)) stop = std::to_string(last);
  }
  // Options the kit's encoder refuses are left off for it, whatever their ticks say.
  const bool other_encoder = !KitEncoder();
  std::string text;
  text += " -i " + Arg(source);
  text += " -a " + e.IM_Start.Text();
  text += " -b " + stop;
  text += " -B " + Arg(StreamPath(e.BitStream_FNAME));
  if (e.O_Key_Check && other_encoder) text += " -o " + Arg(TempPath(e.Rec_FNAME));
  // The list counts from 0 and the option from 1, so QCIF at index 1 becomes "-x 2".
  text += " -x " + std::to_string(e.CodingForm_Box + 1);
  if (e.S_But) text += " -s " + e.IPS_Spin.Text();
  if (e.Q_But) text += " -q " + e.QP_Spin.Text();
  if (e.I_But) text += " -I " + e.QPFF_Spin.Text();
  // The spin counts in thousands, so 64 is passed as 64000; a rate of 0 leaves the option out.
  if (e.R_But && e.BitRate_Spin.value != 0) {
    text += " -r " + NumberText(e.BitRate_Spin.value * 1000);
  }
  if (e.SS_But) text += " -S " + e.Skip_Spin.Text();
  text += e.Reference_Frame_Rate == FrameRateRadio::RFR_25 ? " -Z 25" : " -Z 30";
  if (e.F_But && other_encoder) text += " -F " + e.F_key_Spin.Text();
  // The tick can outlive the mode that allows it, so the control must be enabled as well.
  if (View("U_But").enabled && e.U_But) text += " -U " + e.U_key_Spin.Text();
  if (state.resilience.DP_check) {
    text += " -g 1";
  } else if (e.G_But) {
    text += " -g " + e.G_Key_Spin.Text();
  }
  if (e.W_Key_Check && other_encoder) text += " -w " + Arg(TempPath(e.Diff_FNAME));
  if (e.C_key_Check) text += " -C ";
  if (e.T_Key_Check && other_encoder) text += " -t " + Arg(TempPath(e.TRACE_FNAME));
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
  // CustomErrorArgument starts with its own blank, so none is added here.
  if (state.custom.XXX_Check) text += " -1" + CustomErrorArgument();
  return text;
}

void Launcher::StartEncoderClick() {
  std::string program = CurrentEncoder();
  std::optional<std::string> parameters = BuildEncoderParams();
  // BuildEncoderParams has already shown its message.
  if (!parameters) return;
  ShowState show = state.encoder.EN_Win_show ? ShowState::kNormal : ShowState::kMinimised;
  ReviewAndStart(program, *parameters, ProgramFolder(program), show,
                 state.encoder.EN_Param_Show);
}

// False means only that the user cancelled the review; true does not promise that the program
// runs.
bool Launcher::ReviewAndStart(const std::string& program, const std::string& parameters,
                              const std::string& working_folder, ShowState show, bool review) {
  std::string chosen = parameters;
  if (review) {
    std::optional<std::string> line = ports_.dialogs.ReviewCommandLine(program + " >> " + parameters);
    if (!line) return false;
    // Only a ">>" after the first two characters separates an edited text.
    size_t at = line->find(">>");
    // Only the text after the separator is taken: edits to the program name before it are ignored,
    // and a line without a usable separator falls back to the original parameters.
    if (at != std::string::npos && at >= 2) chosen = line->substr(at + 2);
  }
  // Placed after the review, so cancelling returns before this step.
  MakeFirstStartFolders();
  // Whether the program started is not checked: the launcher never waits for it.
  ports_.programs.Start({program, chosen, working_folder, show, state.paths.TEMP_Folder});
  return true;
}

}  // namespace qorv::launcher
