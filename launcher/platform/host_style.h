#pragma once

#include "launcher/model/platform_style.h"

namespace qorv::platform {

// The path, program and batch forms of the system the launcher runs on.
launcher::PlatformStyle HostStyle();

}  // namespace qorv::platform
