/*
 * Picks the Windows or POSIX path style at compile time through _WIN32.
 */
#include "launcher/platform/host_style.h"

namespace qorv::platform {

launcher::PlatformStyle HostStyle() {
#ifdef _WIN32
  return launcher::PlatformStyle::Windows();
#else
  return launcher::PlatformStyle::Posix();
#endif
}

}  // namespace qorv::platform
