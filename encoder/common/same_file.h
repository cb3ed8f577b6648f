// Whether two names reach one file, for the check that no output overwrites an input.
#pragma once

#include <string>

namespace qorv {

// True when both names reach one existing regular file: the same device and inode, so
// symbolic and hard links are seen through. Devices and pipes may be shared harmlessly,
// and a name that does not exist yet is no file at all.
bool SameRegularFile(const std::string& a, const std::string& b);

}  // namespace qorv
