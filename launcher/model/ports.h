#pragma once

// The outside world as the launcher's model sees it. The windows plug in real
// implementations; tests plug in fakes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qorv::launcher {

// Modal message boxes with fixed texts.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void Show(const std::string& text) = 0;
};

enum class ShowState { kNormal, kMinimised };

struct StartRequest {
  std::string program;
  std::string parameters;      // options, each beginning with a space
  std::string working_folder;
  ShowState show = ShowState::kNormal;
  std::string temp_folder;     // where the output of a minimised program is logged
};

// Starts programs and batch files without waiting for them.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // false when the program could not be started (missing, not executable).
  // on_finished, when given, runs after the program has ended, on the caller's
  // thread; it does not run when the start failed.
  virtual bool Start(const StartRequest& request, std::function<void()> on_finished = {}) = 0;
  // Runs a batch file written by the launcher in the given folder.
  virtual bool StartBatch(const std::string& batch_file, const std::string& working_folder,
                          ShowState show, const std::string& temp_folder) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // A file (not a folder) of that name.
  virtual bool Exists(const std::string& path) = 0;
  virtual bool FolderExists(const std::string& path) = 0;
  // The size of a regular file; nothing for anything else.
  virtual std::optional<long long> Size(const std::string& path) = 0;
  // Whether a regular file holds these bytes somewhere (a program file its
  // own help text, for instance).
  virtual bool Holds(const std::string& path, const std::string& bytes) = 0;
  // Creates the folder and any missing folders above it; true when it exists.
  virtual bool MakeFolders(const std::string& path) = 0;
  // Copies, replacing an existing target.
  virtual bool CopyReplacing(const std::string& from, const std::string& to) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // Fails when the target exists.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // Creates or replaces the file with this content; the error text on failure.
  virtual std::optional<std::string> WriteText(const std::string& path,
                                               const std::string& content) = 0;
  // The lines without their line ends; nothing when the file cannot be read.
  virtual std::optional<std::vector<std::string>> ReadLines(const std::string& path) = 0;
};

// The settings file: string values by section and key, matched without regard
// to case.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual void Open(const std::string& path) = 0;
  // "" when the file, the section or the key is missing.
  virtual std::string Read(const std::string& section, const std::string& key) = 0;
  virtual bool Write(const std::string& section, const std::string& key,
                     const std::string& value) = 0;
};

// The pseudo-random integers of the batch seeds.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void SeedFromClock() = 0;
  // Uniform in 0 .. bound - 1; bound is at least 1.
  virtual int Below(int bound) = 0;
};

// Modal windows that ask the user. The windows edit the model's values
// themselves and forward their events to it; these calls only show them and
// report how they were closed.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // "Command line": the edited line, or nothing unless closed with "Go!!!".
  virtual std::optional<std::string> ReviewCommandLine(const std::string& line) = 0;
  // "Packet Error Options": true when closed with "&Start".
  virtual bool ShowPacketOptions() = 0;
  // "Fixed Slice schemas": true when closed with "&OK".
  virtual bool ShowSchemas() = 0;
};

struct LauncherPorts {
  MessageBoxes& messages;
  ProgramStarter& programs;
  FileSystem& files;
  SettingsStore& settings;
  RandomSource& random;
  Dialogs& dialogs;
};

}  // namespace qorv::launcher
