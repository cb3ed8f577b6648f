#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include <QObject>
#include <QStringList>

#include "launcher/model/ports.h"
#include "launcher/platform/program_output.h"

class QFile;
class QProcess;

namespace qorv::platform {

// Starts the launcher's programs and batch files as separate processes with
// their own working folders, never through a shell: a parameter text is split
// into arguments by shell-like quoting rules. A program with a normal window
// writes both channels to a file of its own beside the log file, which is
// followed into a ProgramOutput handed to the output hook; a minimised one
// appends both channels to the log file in the TEMP folder. The runner never blocks the caller beyond the start itself.
class ProgramRunner : public launcher::ProgramStarter {
 public:
  using OutputHook = std::function<void(std::shared_ptr<ProgramOutput>)>;

  ProgramRunner();
  // Programs still running keep running.
  ~ProgramRunner() override;

  // The output window attaches here to every program started with a normal window.
  void SetOutputHook(OutputHook hook) { output_hook_ = std::move(hook); }

  bool Start(const launcher::StartRequest& request,
             std::function<void()> on_finished = {}) override;
  bool StartBatch(const std::string& batch_file, const std::string& working_folder,
                  launcher::ShowState show, const std::string& temp_folder) override;

  // "<TEMP>/Qorv_Ovanti.log"; in the system's temporary folder when TEMP is not
  // set or is no folder.
  static std::string LogFile(const std::string& temp_folder);
  // The arguments a parameter text stands for.
  static QStringList Arguments(const std::string& parameters);

 private:
  bool Launch(const QString& program, const QStringList& arguments, const QString& native_arguments,
              const std::string& working_folder, launcher::ShowState show,
              const std::string& temp_folder, std::function<void()> on_finished);

  // A new file for the output of one program with a normal window.
  // "" when the folder takes no file.
  QString OutputFile(const std::string& temp_folder);
  // Hands what the program wrote since the last look to its output.
  static void Follow(QFile& file, ProgramOutput& output);

  OutputHook output_hook_;
  int output_files_ = 0;          // files named so far
  QObject context_;               // owner of the connections of running programs
  std::set<QProcess*> running_;
};

}  // namespace qorv::platform
