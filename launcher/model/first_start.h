#pragma once

// The paths a start shows where the settings file holds none: the kit's own
// programs beside the launcher, its sample folder, and folders of the user's
// for streams and temporary files. They are shown, not stored: the settings
// file still changes only on a confirmed dialog.

#include <string>

#include "launcher/model/launcher_state.h"
#include "launcher/model/platform_style.h"
#include "launcher/model/ports.h"

namespace qorv::launcher {

// What the platform tells about the host at start-up.
struct HostFacts {
  std::string program_path;    // the launcher's own program file, absolute
  std::string xdg_data_home;   // XDG_DATA_HOME, "" when unset
  std::string xdg_cache_home;  // XDG_CACHE_HOME, "" when unset
  std::string home;            // the user's home folder
};

// Reference encoder and decoder: qorv and qorvdec beside the launcher (in a
// build tree build/bin, installed PREFIX/bin). Error folder: that folder when
// zekra or volmar is there. Source folder: samples/ of the checkout a build
// tree was configured from, or PREFIX/share/qorv/samples, when it exists.
// Stream and TEMP folders: <data home>/qorv/streams and <cache home>/qorv/temp.
// The Dax-mode programs are outside programs and have no default.
ProgramPaths FirstStartPaths(const PlatformStyle& style, const HostFacts& host,
                             FileSystem& files);

}  // namespace qorv::launcher
