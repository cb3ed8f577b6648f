#pragma once

// The launcher without windows. A window binds each control to a value of
// `state` (named after the control), writes the value when the user edits it,
// then calls the operation named after the control's event, and afterwards
// asks View() for the enabled/visible state, caption and hint of every control
// it shows. Controls whose events only change their own value (option
// buttons, ticks without a rule) need no call.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/model/control_view.h"
#include "launcher/model/first_start.h"
#include "launcher/model/launcher_state.h"
#include "launcher/model/platform_style.h"
#include "launcher/model/ports.h"

namespace qorv::launcher {

class BatchScript;

// The entries of the source filter list.
struct SourceFilter {
  const char* caption;
  const char* mask;
};
inline constexpr SourceFilter kSourceFilters[] = {
    {"DATA (*.sqcif;*.qcif;*.263)", "*.sqcif;*.qcif;*.263"},
    {"Bit stream (*.263)", "*.263"},
    {"All files (*.*)", "*.*"},
    // Every raw and y4m sequence the kit reads.
    {"Sequences (*.sqcif;*.qcif;*.cif;*.4cif;*.16cif;*.yuv;*.y4m)",
     "*.sqcif;*.qcif;*.cif;*.4cif;*.16cif;*.yuv;*.y4m"},
};

class Launcher {
 public:
  Launcher(LauncherPorts ports, PlatformStyle style);

  LauncherState state;

  bool ReferenceMode() const { return state.codec.R_Dax_Switch; }
  const PlatformStyle& Style() const { return style_; }

  // --- settings and source selection ---
  // Start-up in the given working folder of the process. A path the settings
  // file leaves empty shows its first-start default (first_start.h).
  void FormCreate(const std::string& working_folder, const HostFacts& host = {});
  // Each runs after its dialog closed; a confirmed name is stored and written
  // to the settings file at once. The program handlers serve the edit of the
  // current mode.
  void ENCODER_NAMEAfterDialog(const std::string& name, bool confirmed);
  void DECODER_NAMEAfterDialog(const std::string& name, bool confirmed);
  void Error_FolderAfterDialog(const std::string& name, bool confirmed);
  void Source_FolderAfterDialog(const std::string& name, bool confirmed);
  void Stream_FolderAfterDialog(const std::string& name, bool confirmed);
  void TEMP_FolderAfterDialog(const std::string& name, bool confirmed);
  void SK_FNAMEAfterDialog(const std::string& name, bool confirmed);
  void SK_FNAMEChange();

  void R_Dax_SwitchOn();
  void R_Dax_SwitchOff();

  void SourceLineChange();
  // The file list: a file picked, or the list changed with no file picked.
  void FileListClick(const std::string& name);
  void FileListChange();
  void FilterComboChange(int index);
  // Full names of the dropped files; only the first counts.
  void DropFiles(const std::vector<std::string>& names);
  void SOURCE_GOClick();
  void Output_GOClick();
  void Refresh_ButClick();
  void CodingForm_BoxChange();
  void BitStream_FNAMEChange();

  // --- encoder and decoder ---
  // The encoder "&Encoder" starts in the current mode, and whether it is the
  // kit's qorv (by its name, or by the usage line its program file holds, as
  // FormCreate and the encoder dialog learn it), which refuses a few options
  // of the Encoder page.
  std::string CurrentEncoder() const;
  bool KitEncoder() const;
  // Whole pictures in the source file at the chosen coding format; nothing
  // when the source is no sequence the encoder takes or cannot be sized.
  std::optional<long long> SourcePictures() const;
  // The parameter text, or nothing after a message.
  std::optional<std::string> BuildEncoderParams();
  void StartEncoderClick();
  // False when the review was cancelled.
  bool ReviewAndStart(const std::string& program, const std::string& parameters,
                      const std::string& working_folder, ShowState show, bool review);
  std::optional<std::string> BuildDecoderParams();
  void StrDecoderClick();

  // --- error runs ---
  void BitBtn2Click();
  bool AskPacketOptions();
  void ER_MOREClick(int tag) { WriteErrorBatch(tag); }
  void CE_MOREClick() { WriteCustomErrorBatch(); }
  // tag 0: bit error generator, tag 1: packet-loss generator.
  void WriteErrorBatch(int tag);
  void WriteCustomErrorBatch();
  void PSNR_UpdateClick();

  // --- error resilience page ---
  std::string DPArgument() const;
  std::string CustomErrorArgument() const;
  // The same with another seed word.
  std::string CustomErrorArgument(const std::string& seed) const;
  void DP_checkClick();
  void DP_mode_0Click(DpRadio radio);  // shared by the three DP radios
  // Selecting a radio from code runs its click rule too.
  void SelectDpRadio(DpRadio radio);
  void SSlice_ButClick();

  // RS levels: setting a slider clamps it and runs its change rule only when
  // the position changes.
  void SetRxSlider(int position);
  void RxSliderChange();
  void RSA_2Click(int tag);  // shared by the six level labels
  void SetRowSlider(int row, int position);
  void RowSliderChange(int row);
  void RowButtonClick(int row);
  void RowCheckClick(int row);

  // Row events by control name (rows in the order of kRsRows).
  void Head_SliderChange() { RowSliderChange(0); }
  void P1_SliderChange() { RowSliderChange(1); }
  void P2_SliderChange() { RowSliderChange(2); }
  void P3_SliderChange() { RowSliderChange(3); }
  void DCT0_SliderChange() { RowSliderChange(4); }
  void DCT1_SliderChange() { RowSliderChange(5); }
  void Head_BClick() { RowButtonClick(0); }
  void P1_BClick() { RowButtonClick(1); }
  void P2_BClick() { RowButtonClick(2); }
  void P3_BClick() { RowButtonClick(3); }
  void DCT0_BClick() { RowButtonClick(4); }
  void DCT1_BClick() { RowButtonClick(5); }
  void RSA_HeadClick() { RowCheckClick(0); }
  void RSA_1PClick() { RowCheckClick(1); }
  void RSA_2PClick() { RowCheckClick(2); }
  void RSA_3PClick() { RowCheckClick(3); }
  void RSA_DCT0Click() { RowCheckClick(4); }
  void RSA_DCT1Click() { RowCheckClick(5); }

  // --- what the windows show ---
  ControlView View(std::string_view control) const;

  // --- files of the error runs ---
  std::string SourcePath() const;
  std::string StreamPath(const std::string& name) const;
  std::string TempPath(const std::string& name) const;
  std::string CleanStream() const;    // S
  std::string DamagedStream() const;  // E
  std::string SummaryFile() const;    // P
  std::string BatchFile() const;      // B
  // SeedRecordName(P): the seeds of the batch last composed.
  std::string SeedRecord() const;

 private:
  void LearnEncoder(const std::string& program);
  std::optional<ControlView> EncoderPageView(std::string_view control) const;
  void StorePath(std::string ProgramPaths::*setting, const char* write_key,
                 const std::string& name, bool confirmed);
  void MoveBrowser(const std::string& folder);
  // The stream and TEMP folders a first start chose are made when first used.
  void MakeFirstStartFolders();
  void CopyTrace(const std::string& from_stream, const std::string& to_stream);
  void RunPacketLoss();
  // Empties the summary file P; false after showing a write failure.
  bool EmptySummary();
  // Writes the seed record (the passes decode `stream`) and the batch file B
  // and runs B in the TEMP folder; a write failure is shown and nothing runs.
  void WriteAndStartBatch(const BatchScript& batch, const std::vector<int>& seeds,
                          const std::string& stream);
  std::string Arg(const std::string& path) const { return ParameterPath(style_, path); }
  std::string ProgramFolder(const std::string& program) const;

  LauncherPorts ports_;
  PlatformStyle style_;
  ProgramPaths first_start_;  // the defaults FormCreate filled in
  std::string settings_file_;
};

}  // namespace qorv::launcher
