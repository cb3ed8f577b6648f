#pragma once

#include <array>
#include <optional>
#include <string>

#include "launcher/model/launcher_state.h"

namespace qorv::launcher {

inline constexpr const char* kSettingsFileName = "DUZIVEV.INI";

// Where each stored path lives in the settings file. The stream folder is read
// as "STR_Folder" and written as "Str_Folder"; keys match without regard to
// case, so both name the same entry.
struct PathKey {
  std::string ProgramPaths::*setting;
  const char* section;
  const char* read_key;
  const char* write_key;
};

// In the order start-up reads them.
inline const std::array<PathKey, 8> kPathKeys = {{
    {&ProgramPaths::ENCODER_NAME, "Programs", "ENCODER", "ENCODER"},
    {&ProgramPaths::DECODER_NAME, "Programs", "DECODER", "DECODER"},
    {&ProgramPaths::RENCODER_NAME, "Programs", "RENCODER", "RENCODER"},
    {&ProgramPaths::RDECODER_NAME, "Programs", "RDECODER", "RDECODER"},
    {&ProgramPaths::Stream_Folder, "Folders", "STR_Folder", "Str_Folder"},
    {&ProgramPaths::TEMP_Folder, "Folders", "TEMP_Folder", "TEMP_Folder"},
    {&ProgramPaths::Error_Folder, "Folders", "ERROR_Folder", "ERROR_Folder"},
    {&ProgramPaths::Source_Folder, "Folders", "SOURCE_Folder", "SOURCE_Folder"},
}};

const PathKey& KeyOf(std::string ProgramPaths::*setting);

// Why the settings file would not give the value back as written (it trims
// blanks and stores no line breaks), or nothing when it would.
std::optional<std::string> UnstorableReason(const std::string& value);

}  // namespace qorv::launcher
