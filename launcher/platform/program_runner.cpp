#include "launcher/platform/program_runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include "launcher/model/command_words.h"

namespace qorv::platform {

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kFollowIntervalMs = 100;
constexpr const char* kLogName = "Qorv_Ovanti.log";

bool Runnable(const QString& program) {
  QFileInfo info(program);
  return !program.isEmpty() && info.isFile() && info.isExecutable();
}

// Where the log and the output files go. A program must not fail to start only because the
// TEMP setting is wrong, so a TEMP that names no folder gives the system's temporary folder.
QString OutputFolder(const std::string& temp_folder) {
  const QString folder = QString::fromStdString(temp_folder);
  return folder.isEmpty() || !QFileInfo(folder).isDir() ? QDir::tempPath() : folder;
}

}  // namespace

ProgramRunner::ProgramRunner() = default;

ProgramRunner::~ProgramRunner() {
  // A QProcess ends its program when deleted; these are let go instead, so an
  // encoder or a batch keeps running after the launcher closes.
  for (QProcess* process : running_) {
    QObject::disconnect(process, nullptr, &context_, nullptr);
  }
}

std::string ProgramRunner::LogFile(const std::string& temp_folder) {
  return QDir(OutputFolder(temp_folder)).filePath(kLogName).toStdString();
}

QStringList ProgramRunner::Arguments(const std::string& parameters) {
  QStringList arguments;
  for (const std::string& word : launcher::SplitCommandWords(parameters)) {
    arguments << QString::fromStdString(word);
  }
  return arguments;
}

QString ProgramRunner::OutputFile(const std::string& temp_folder) {
  // A name no file has yet, made here: another runner of this process, or an
  // earlier process of the same id, may have used the next number already.
  const QDir folder(OutputFolder(temp_folder));
  for (int tries = 0; tries < 1000; ++tries) {
    const QString name = folder.filePath(QString("Qorv_Ovanti-%1-%2.out")
                                             .arg(QCoreApplication::applicationPid())
                                             .arg(++output_files_));
    if (QFile file(name); file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return name;
    if (!QFileInfo::exists(name)) break;  // not a name taken: the folder refuses files
  }
  return {};
}

void ProgramRunner::Follow(QFile& file, ProgramOutput& output) {
  if (!file.isOpen() && !file.open(QIODevice::ReadOnly)) return;
  const QByteArray fresh = file.readAll();
  if (!fresh.isEmpty()) output.Append(fresh.toStdString());
}

bool ProgramRunner::Start(const launcher::StartRequest& request,
                          std::function<void()> on_finished) {
#ifdef _WIN32
  // Windows programs split their own command line.
  return Launch(QString::fromStdString(request.program), {}, QString::fromStdString(request.parameters),
                request.working_folder, request.show, request.temp_folder, std::move(on_finished));
#else
  return Launch(QString::fromStdString(request.program), Arguments(request.parameters), {},
                request.working_folder, request.show, request.temp_folder, std::move(on_finished));
#endif
}

bool ProgramRunner::StartBatch(const std::string& batch_file, const std::string& working_folder,
                               launcher::ShowState show, const std::string& temp_folder) {
  if (!QFileInfo(QString::fromStdString(batch_file)).isFile()) return false;
#ifdef _WIN32
  return Launch("cmd.exe", {}, "/c \"" + QString::fromStdString(batch_file) + "\"", working_folder,
                show, temp_folder, {});
#else
  return Launch("/bin/sh", {QString::fromStdString(batch_file)}, {}, working_folder, show,
                temp_folder, {});
#endif
}

bool ProgramRunner::Launch(const QString& program, const QStringList& arguments,
                           const QString& native_arguments, const std::string& working_folder,
                           launcher::ShowState show, const std::string& temp_folder,
                           std::function<void()> on_finished) {
  if (!Runnable(program)) return false;
  auto* process = new QProcess();
  process->setProgram(program);
  process->setArguments(arguments);
#ifdef _WIN32
  if (!native_arguments.isEmpty()) process->setNativeArguments(native_arguments);
#else
  (void)native_arguments;
#endif
  if (!working_folder.empty()) process->setWorkingDirectory(QString::fromStdString(working_folder));
  // Nothing is ever typed into a started program.
  process->setStandardInputFile(QProcess::nullDevice());

  std::shared_ptr<ProgramOutput> output;
  std::shared_ptr<QFile> followed;
  if (show == launcher::ShowState::kNormal) {
    // The program writes to a file of its own that the window follows, not to a pipe: a pipe
    // would end the program (SIGPIPE) at its next write once the launcher has closed.
    const QString file = OutputFile(temp_folder);  // empty; both channels append to it
    if (file.isEmpty()) {
      delete process;
      return false;
    }
    process->setStandardOutputFile(file, QIODevice::Append);
    process->setStandardErrorFile(file, QIODevice::Append);
    followed = std::make_shared<QFile>(file);
    output = std::make_shared<ProgramOutput>(program.toStdString());
  } else {
    QString log = QString::fromStdString(LogFile(temp_folder));
    process->setStandardOutputFile(log, QIODevice::Append);
    process->setStandardErrorFile(log, QIODevice::Append);
    if (!on_finished) {
      // Nobody waits for it: a program of its own, outside the launcher.
      bool started = process->startDetached();
      delete process;
      return started;
    }
  }

  QTimer* follower = nullptr;
  if (output) {
    follower = new QTimer(process);
    QObject::connect(follower, &QTimer::timeout, &context_, [followed, output] { Follow(*followed, *output); });
  }
  QObject::connect(process, &QProcess::finished, &context_,
                   [this, process, output, followed, on_finished](int exit_code, QProcess::ExitStatus) {
                     if (output) {
                       Follow(*followed, *output);
                       output->End(exit_code);
                     }
                     running_.erase(process);
                     process->deleteLater();
                     if (on_finished) on_finished();
                   });
  process->start();
  if (!process->waitForStarted(kStartTimeoutMs)) {
    QObject::disconnect(process, nullptr, &context_, nullptr);
    delete process;
    if (followed) QFile::remove(followed->fileName());
    return false;
  }
  running_.insert(process);
  if (follower) follower->start(kFollowIntervalMs);
  if (output && output_hook_) output_hook_(output);
  return true;
}

}  // namespace qorv::platform
