#include "launcher/platform/host_facts.h"

#include <QCoreApplication>
#include <QDir>

namespace qorv::platform {

namespace {

std::string Variable(const char* name) { return qEnvironmentVariable(name).toStdString(); }

}  // namespace

launcher::HostFacts CurrentHostFacts() {
  launcher::HostFacts host;
  host.program_path = QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString();
#ifdef _WIN32
  // Windows keeps both kinds of per-user files under the local application data.
  host.xdg_data_home = host.xdg_cache_home = Variable("LOCALAPPDATA");
  host.home = Variable("USERPROFILE");
#else
  host.xdg_data_home = Variable("XDG_DATA_HOME");
  host.xdg_cache_home = Variable("XDG_CACHE_HOME");
  host.home = Variable("HOME");
#endif
  return host;
}

}  // namespace qorv::platform
