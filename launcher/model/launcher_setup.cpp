// Start-up, the stored paths, the Reference/Dax switch and the source selection.

#include "launcher/model/launcher.h"
#include "launcher/model/pass_table.h"
#include "launcher/model/rs_levels.h"
#include "launcher/model/settings_keys.h"

namespace qorv::launcher {

// Keeps the launcher's paths, mode and source selection in state, and derives from them the file
// names used by the error runs. FormCreate must run before a dialog result is stored, since it
// opens the settings file that StorePath writes to. After that, confirmed names go through
// StorePath into both state and the file, and the Reference/Dax switch decides which pair of
// programs the encoder and decoder dialogs change. Picking, filtering or dropping a source ends in
// SourceLineChange, which may adjust the coding format. The path functions at the end compose
// their results on each call, so they follow every change of state.
Launcher::Launcher(LauncherPorts ports, PlatformStyle style) : ports_(ports), style_(style) {}

void Launcher::FormCreate(const std::string& working_folder, const HostFacts& host) {
  state.encoder.CodingForm_Box = 1;
  state.codec.Browser_Folder = working_folder;
  ++state.codec.Browser_Revision;
  settings_file_ = ComposePath(style_, working_folder, kSettingsFileName);
  ports_.settings.Open(settings_file_);
  ProgramPaths defaults = FirstStartPaths(style_, host, ports_.files);
  // Cleared first, so a repeated start-up keeps no defaults from the one before.
  first_start_ = {};
  for (const PathKey& key : kPathKeys) {
    std::string& path = state.paths.*key.setting;
    path = ports_.settings.Read(key.section, key.read_key);
    // The default is put in both places but not written to the settings file. The copy in
    // first_start_ later tells MakeFirstStartFolders that the launcher chose this folder, not the
    // user.
    if (path.empty()) first_start_.*key.setting = path = defaults.*key.setting;
  }
  // Needs the loop above to have filled in TEMP_Folder.
  state.codec.SK_FNAME_InitialDir = state.paths.TEMP_Folder;
  // Both encoders are looked at now because the mode can be switched later without a new dialog.
  LearnEncoder(state.paths.RENCODER_NAME);
  LearnEncoder(state.paths.ENCODER_NAME);
  for (int layout_case : {0, 1, 3, 5, 7, 9}) SetDP4Layout(state.resilience.DP_4_Panel, layout_case);
}

// A name the settings file would give back otherwise (another folder at the
// next start) is refused; a failed write keeps the name for this run and says so.
void Launcher::StorePath(std::string ProgramPaths::*setting, const char* write_key,
                         const std::string& name, bool confirmed) {
  if (!confirmed) return;
  // A refused name changes neither state nor the settings file.
  if (std::optional<std::string> reason = UnstorableReason(name)) {
    ports_.messages.Show("\"" + name + "\" is not taken: " + *reason + ".");
    return;
  }
  // Set before the write, so the name holds for this run even when the write fails.
  state.paths.*setting = name;
  if (!ports_.settings.Write(KeyOf(setting).section, write_key, name)) {
    ports_.messages.Show("Cannot write the settings file " + settings_file_ + ": " + name +
                         " holds until the launcher closes.");
  }
}

// The name is stored for the current mode only; the other mode keeps its own encoder.
void Launcher::ENCODER_NAMEAfterDialog(const std::string& name, bool confirmed) {
  if (confirmed) LearnEncoder(name);
  if (ReferenceMode()) {
    StorePath(&ProgramPaths::RENCODER_NAME, "RENCODER", name, confirmed);
  } else {
    StorePath(&ProgramPaths::ENCODER_NAME, "ENCODER", name, confirmed);
  }
}

void Launcher::DECODER_NAMEAfterDialog(const std::string& name, bool confirmed) {
  if (ReferenceMode()) {
    StorePath(&ProgramPaths::RDECODER_NAME, "RDECODER", name, confirmed);
  } else {
    StorePath(&ProgramPaths::DECODER_NAME, "DECODER", name, confirmed);
  }
}

void Launcher::Error_FolderAfterDialog(const std::string& name, bool confirmed) {
  StorePath(&ProgramPaths::Error_Folder, KeyOf(&ProgramPaths::Error_Folder).write_key, name,
            confirmed);
}

void Launcher::Source_FolderAfterDialog(const std::string& name, bool confirmed) {
  StorePath(&ProgramPaths::Source_Folder, KeyOf(&ProgramPaths::Source_Folder).write_key, name,
            confirmed);
}

void Launcher::Stream_FolderAfterDialog(const std::string& name, bool confirmed) {
  StorePath(&ProgramPaths::Stream_Folder, KeyOf(&ProgramPaths::Stream_Folder).write_key, name,
            confirmed);
}

void Launcher::TEMP_FolderAfterDialog(const std::string& name, bool confirmed) {
  StorePath(&ProgramPaths::TEMP_Folder, KeyOf(&ProgramPaths::TEMP_Folder).write_key, name,
            confirmed);
}

// Slice structure files are expected in the TEMP folder, so only the name stays.
void Launcher::SK_FNAMEAfterDialog(const std::string& name, bool confirmed) {
  if (!confirmed) return;
  state.encoder.SK_FNAME = FileNamePart(style_, name);
  SK_FNAMEChange();
}

void Launcher::SK_FNAMEChange() { state.codec.SK_FNAME_InitialDir = state.paths.TEMP_Folder; }

void Launcher::R_Dax_SwitchOn() {
  // Set before SelectDpRadio, whose click rule then runs with ReferenceMode() already giving the
  // new mode.
  state.codec.R_Dax_Switch = true;
  state.codec.Main_Caption = "Dax Wenor Ovanti for Reference CODEC";
  state.codec.Programs_Caption = "Programs for Reference CODEC";
  state.codec.R_Dax_Switch_Hint = "Reference CODEC is ON";
  SelectDpRadio(DpRadio::DP_mode_0);
  state.encoder.CodingForm_Items = {"SQCIF  - 128x96", "QCIF   - 176x144", "CIF    - 352x288",
                                    "4CIF   - 704x576", "16CIF  - 1408x1152"};
  state.encoder.CodingForm_Box = 1;
  state.schemas.LoadSchemePictures(true);
}

void Launcher::R_Dax_SwitchOff() {
  state.codec.R_Dax_Switch = false;
  state.codec.Main_Caption = "Dax Wenor Ovanti for Dax CODEC";
  state.codec.Programs_Caption = "Programs for Dax CODEC";
  state.codec.R_Dax_Switch_Hint = "Dax CODEC is ON";
  SelectDpRadio(DpRadio::DP_mode_4);
  state.encoder.CodingForm_Items = {"SQCIF  - 128x96", "QCIF   - 176x144"};
  // The list has just shrunk to two entries. A box left at 2 for CIF would point past its end, so
  // it returns to QCIF.
  state.encoder.CodingForm_Box = 1;
  state.schemas.LoadSchemePictures(true);
}

// Upper-casing makes clip.qcif and CLIP.QCIF both select entry 1. Any other extension, such as
// .263, leaves the chosen format alone.
void Launcher::SourceLineChange() {
  std::string extension = UpperCase(ExtensionPart(style_, state.codec.SourceLine));
  if (extension == ".QCIF") state.encoder.CodingForm_Box = 1;
  if (extension == ".SQCIF") state.encoder.CodingForm_Box = 0;
}

void Launcher::FileListClick(const std::string& name) {
  state.codec.SourceLine = name;
  SourceLineChange();
}

void Launcher::FileListChange() {
  // With no file picked, the source line shows the mask itself, so SourcePath() then names a
  // pattern and not a file.
  state.codec.SourceLine = state.codec.FileMask;
  SourceLineChange();
}

void Launcher::FilterComboChange(int index) {
  // Also catches a negative index. The cast keeps the comparison signed; unsigned, -1 would become
  // a huge number.
  if (index < 0 || index >= static_cast<int>(std::size(kSourceFilters))) return;
  state.codec.FileMask = kSourceFilters[index].mask;
  FileListChange();
}

void Launcher::DropFiles(const std::vector<std::string>& names) {
  if (names.empty()) return;
  const std::string& name = names.front();
  std::string extension = UpperCase(ExtensionPart(style_, name));
  // Checked before anything moves, so a drop of another type leaves the browser and source line as
  // they were.
  if (extension != ".QCIF" && extension != ".263" && extension != ".SQCIF") return;
  std::string folder = FolderPart(style_, name);
  // For /clips/a.qcif the folder part /clips/ becomes /clips.
  if (!folder.empty()) folder.pop_back();  // the browser folder has no final separator
  MoveBrowser(folder);
  state.codec.SourceLine = FileNamePart(style_, name);
  SourceLineChange();
}

void Launcher::MoveBrowser(const std::string& folder) {
  state.codec.Browser_Folder = folder;
  // Raised even when the folder is unchanged, since the windows use the count to know when to read
  // it again.
  ++state.codec.Browser_Revision;
}

void Launcher::MakeFirstStartFolders() {
  for (auto setting : {&ProgramPaths::Stream_Folder, &ProgramPaths::TEMP_Folder}) {
    // Only a folder still equal to its first-start default is made. One the user chose, or one
    // read from the settings file, is left to the user. Callers run this before they first write
    // to or show these folders.
    const std::string& folder = state.paths.*setting;
    // A failure shows later, when a file in it cannot be written.
    if (!folder.empty() && folder == first_start_.*setting) ports_.files.MakeFolders(folder);
  }
}

void Launcher::SOURCE_GOClick() { MoveBrowser(state.paths.Source_Folder); }

void Launcher::Output_GOClick() {
  MakeFirstStartFolders();
  MoveBrowser(state.paths.Stream_Folder);
}

// Moving away and back makes the file list read its folder again.
void Launcher::Refresh_ButClick() {
  // Must be a copy, because the first MoveBrowser overwrites Browser_Folder.
  std::string shown = state.codec.Browser_Folder;
  MoveBrowser(state.paths.TEMP_Folder);
  MoveBrowser(shown);
}

void Launcher::CodingForm_BoxChange() {
  state.schemas.LoadSchemePictures(state.encoder.CodingForm_Box == 1);
}

// Keeps the error page in step with the encoder's output name. The x goes after the extension, so
// STREAM.263 gives STREAM.263x, and the damaged stream does not overwrite the clean one.
void Launcher::BitStream_FNAMEChange() {
  state.errors.BS_FNAME = state.encoder.BitStream_FNAME;
  state.errors.ErrorBS_FNAME = state.encoder.BitStream_FNAME + "x";
}

std::string Launcher::SourcePath() const {
  return ComposePath(style_, state.codec.Browser_Folder, state.codec.SourceLine);
}

std::string Launcher::StreamPath(const std::string& name) const {
  return ComposePath(style_, state.paths.Stream_Folder, name);
}

std::string Launcher::TempPath(const std::string& name) const {
  return ComposePath(style_, state.paths.TEMP_Folder, name);
}

std::string Launcher::CleanStream() const { return StreamPath(state.errors.BS_FNAME); }

std::string Launcher::DamagedStream() const { return StreamPath(state.errors.ErrorBS_FNAME); }

std::string Launcher::SummaryFile() const { return TempPath(state.errors.PSNR_out); }

std::string Launcher::BatchFile() const {
  // Only the file name part of PSNR_out is used, and the extension is added to the whole name:
  // PSNR.TXT becomes PSNR.TXT plus the platform's batch extension.
  return TempPath(FileNamePart(style_, state.errors.PSNR_out) + style_.BatchExtension());
}

// Derived from the summary path, so the batch lines and WriteAndStartBatch agree on the file as
// long as PSNR_out and the TEMP folder stay the same.
std::string Launcher::SeedRecord() const { return SeedRecordName(SummaryFile()); }

std::string Launcher::ProgramFolder(const std::string& program) const {
  return FolderPart(style_, program);
}

}  // namespace qorv::launcher
