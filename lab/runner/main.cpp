// qorvlab: runs an error-resilience study (encode, damage, decode over seeds) and reports it.
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "lab/runner/lab_command.h"

int main(int argc, char* argv[]) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  qorvlab::LabContext context{std::cout, std::cerr, error ? std::filesystem::path(".") : self.parent_path(),
                              isatty(STDERR_FILENO) == 1};
  return qorvlab::RunLab(argc, argv, context);
}
