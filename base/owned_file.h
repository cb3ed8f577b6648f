// An open C file that closes itself on every way out, fatal ones included.
#pragma once

#include <cstdio>
#include <memory>

namespace qorv::base {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, CloseFile>;

}  // namespace qorv::base
