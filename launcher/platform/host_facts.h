#pragma once

#include "launcher/model/first_start.h"

namespace qorv::platform {

// The launcher's own program file and the user's folders from the environment;
// needs the application object.
launcher::HostFacts CurrentHostFacts();

}  // namespace qorv::platform
