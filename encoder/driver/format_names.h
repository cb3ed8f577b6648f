// The names of the five source formats, as messages and warnings give them.
#pragma once

namespace qorv::encoder::driver {

constexpr const char* FORMAT_NAMES[] = {"", "SQCIF", "QCIF", "CIF", "4CIF", "16CIF"};

}  // namespace qorv::encoder::driver
