// The decoder's parameter text and the decoder start.

#include "launcher/model/launcher.h"

namespace qorv::launcher {

// Each piece begins with its own space, so the pieces join in any number and the finished text can
// follow a program name. An empty result means the user has already seen a message, so the caller
// just returns.
std::optional<std::string> Launcher::BuildDecoderParams() {
  const DecoderPage& d = state.decoder;
  std::string text;
  // Each level the page offers is written as itself; the kit's decoder reads -v0, -v1 and -v2.
  switch (d.Verbose) {
    case VerboseRadio::DV_0: text += " -v0"; break;
    case VerboseRadio::DV_1: text += " -v1"; break;
    case VerboseRadio::DV_2: text += " -v2"; break;
  }
  if (d.DQ_Key_Check) text += " -q";
  if (d.DR_Key_Check) text += " -r";
  if (d.DT_Key_Check) text += " -t";
  if (d.DX_Key_Check) text += " -x";
  if (d.DL_Key_Check) text += " -l";
  switch (d.Frame_Rate) {
    case FrameRateChoice::F99_Check: text += " -f99"; break;
    case FrameRateChoice::F0_Check: text += " -f0"; break;
    // The spin's text is joined straight to the option: a text of "5" gives " -f5".
    case FrameRateChoice::DD_Check: text += " -f" + d.DD_Spin.Text(); break;
  }
  std::string input = SourcePath();
  if (!ports_.files.Exists(input) || LowerCase(ExtensionPart(style_, input)) != ".263") {
    ports_.messages.Show("Select correct Filename..");
    return std::nullopt;
  }
  text += " -I " + Arg(input);
  switch (d.Output_Format) {
    case OutputFormatRadio::DO_1: text += " -o1"; break;
    case OutputFormatRadio::DO_2: text += " -o2"; break;
    case OutputFormatRadio::DO_6: text += " -o6"; break;
  }
  // With -o6 no output name follows, the same form the error batches write; the other formats take
  // a file resolved by TempPath.
  if (d.Output_Format != OutputFormatRadio::DO_6) text += " " + Arg(TempPath(d.D_FNAME));
  if (state.errors.PSNR_Check) text += " -PA " + Arg(SummaryFile());
  return text;
}

// Last_Decoded and Decode_Revision change only after the parameters were built and the review was
// not cancelled.
void Launcher::StrDecoderClick() {
  std::string program = ReferenceMode() ? state.paths.RDECODER_NAME : state.paths.DECODER_NAME;
  std::optional<std::string> parameters = BuildDecoderParams();
  if (!parameters) return;
  ShowState show = state.decoder.DEC_Win_Show ? ShowState::kNormal : ShowState::kMinimised;
  if (!ReviewAndStart(program, *parameters, ProgramFolder(program), show, state.decoder.DEC_param_Show)) return;
  state.decoder.Last_Decoded = SourcePath();
  // Grows even when the same source is decoded again, which Last_Decoded alone could not show. It
  // counts start requests, not finished decodes, since ReviewAndStart returns true without
  // waiting.
  ++state.decoder.Decode_Revision;
}

}  // namespace qorv::launcher
