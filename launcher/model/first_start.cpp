/*
 * Works out default paths from the launcher's own location and the user's base folders, using only
 * checks and reads, so no folder is created here. FirstStartPaths looks beside the program for the
 * kit's tools and through SamplesFolder for the samples; these paths are filled in only when
 * found. The stream and TEMP folders come from BaseFolder and UserFolder without an existence
 * check. An empty string means "no default" at every step. Folder strings used with a plain + must
 * end in a separator, while the returned folders have theirs removed.
 */
#include "launcher/model/first_start.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace qorv::launcher {

namespace {

// A build tree records the checkout it was configured from in this cache entry.
constexpr std::string_view kBuildCacheFile = "CMakeCache.txt";
// Matched from the start of the line; the rest of the line is the checkout path.
constexpr std::string_view kSourceEntry = "CMAKE_HOME_DIRECTORY:INTERNAL=";

bool IsAbsolute(const PlatformStyle& style, const std::string& path) {
  if (!style.windows) return !path.empty() && path.front() == '/';
  // A drive letter alone is not enough: "C:clips" depends on the current folder of that drive. The
  // size test comes first and guards the index reads.
  bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  return drive || path.starts_with("\\\\");
}

std::string WithoutFinalSeparator(const PlatformStyle& style, std::string folder) {
  // The size test keeps a lone "/" from turning into an empty path.
  if (folder.size() > 1 && folder.back() == style.separator) folder.pop_back();
  return folder;
}

// Gives nothing when the cache file is absent or unreadable or lacks the entry, as in an installed
// tree; the caller then goes on to the share folder.
std::optional<std::string> ConfiguredCheckout(const PlatformStyle& style,
                                              const std::string& build_folder,
                                              FileSystem& files) {
  std::string cache = build_folder + std::string(kBuildCacheFile);
  if (!files.Exists(cache)) return std::nullopt;
  std::optional<std::vector<std::string>> lines = files.ReadLines(cache);
  if (!lines) return std::nullopt;
  for (const std::string& line : *lines) {
    if (line.starts_with(kSourceEntry)) {
      return WithoutFinalSeparator(style, line.substr(kSourceEntry.size()));
    }
  }
  return std::nullopt;
}

// The checkout's samples are tried before the shared ones. For a launcher in /opt/q/bin/ without a
// build cache, the folder tested is /opt/q/share/qorv/samples.
std::string SamplesFolder(const PlatformStyle& style, const std::string& bin_folder,
                          FileSystem& files) {
  std::string above = ParentFolder(style, bin_folder);  // build tree or install prefix
  if (above.empty()) return "";
  std::vector<std::string> candidates;
  if (std::optional<std::string> checkout = ConfiguredCheckout(style, above, files)) {
    candidates.push_back(ComposePath(style, *checkout, "samples"));
  }
  candidates.push_back(ComposePath(style, ComposePath(style, above + "share", "qorv"), "samples"));
  for (const std::string& folder : candidates) {
    if (files.FolderExists(folder)) return folder;
  }
  return "";
}

// An XDG base folder: the variable when it holds an absolute path, else its
// fallback under the home folder.
std::string BaseFolder(const PlatformStyle& style, const std::string& variable,
                       const std::string& home, std::initializer_list<const char*> fallback) {
  if (IsAbsolute(style, variable)) return WithoutFinalSeparator(style, variable);
  // Without an absolute home there is no base at all, rather than one relative to the working
  // folder.
  if (!IsAbsolute(style, home)) return "";
  std::string folder = WithoutFinalSeparator(style, home);
  for (const char* part : fallback) folder = ComposePath(style, folder, part);
  return folder;
}

// An empty base must stay empty, or the result would be the relative path "qorv/temp". With home
// /home/u and no cache variable, TEMP becomes /home/u/.cache/qorv/temp.
std::string UserFolder(const PlatformStyle& style, const std::string& base,
                       const char* name) {
  return base.empty() ? "" : ComposePath(style, ComposePath(style, base, "qorv"), name);
}

}  // namespace

ProgramPaths FirstStartPaths(const PlatformStyle& style, const HostFacts& host,
                             FileSystem& files) {
  ProgramPaths paths;
  std::string bin = FolderPart(style, host.program_path);
  // If the program path has no folder part, the lookups beside the launcher are skipped, but the
  // user's folders below are still set.
  if (!bin.empty()) {
    auto beside = [&](const std::string& program) {
      std::string path = bin + program;
      return files.Exists(path) ? path : std::string();
    };
    paths.RENCODER_NAME = beside(style.EncoderProgram());
    paths.RDECODER_NAME = beside(style.DecoderProgram());
    // Either generator is enough to set the folder, so the other may still be missing from it.
    if (!beside(style.ZekraProgram()).empty() || !beside(style.VolmarProgram()).empty()) {
      paths.Error_Folder = WithoutFinalSeparator(style, bin);
    }
    paths.Source_Folder = SamplesFolder(style, bin, files);
  }
  // This folder and TEMP may not exist yet; MakeFirstStartFolders creates them when they are first
  // used.
  paths.Stream_Folder =
      UserFolder(style, BaseFolder(style, host.xdg_data_home, host.home, {".local", "share"}), "streams");
  paths.TEMP_Folder =
      UserFolder(style, BaseFolder(style, host.xdg_cache_home, host.home, {".cache"}), "temp");
  return paths;
}

}  // namespace qorv::launcher
