// Whether two names reach one file, for the checks that no output of a program overwrites
// one of its inputs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qorv::base {

// True when both names reach one existing regular file: the same device and inode, so
// symbolic and hard links are seen through. Devices and pipes may be shared harmlessly,
// and a name that does not exist yet is no file at all.
bool SameRegularFile(const std::filesystem::path& a, const std::filesystem::path& b);

// True when two outputs would be written to one file: the same regular file, or, for names
// not there yet, the same path once links and dots are resolved.
bool SameOutputFile(const std::filesystem::path& a, const std::filesystem::path& b);

// A file of a run, as a refusal names it.
struct NamedFile {
  std::string path;
  std::string role;  // "the input file", "stream file", ...
};

// The first of `files` that `path` is (SameRegularFile), or null: the check that no output
// of a run is one of its inputs, made before the output is opened.
const NamedFile* SameFileAmong(const std::filesystem::path& path, const std::vector<NamedFile>& files);

// The same by SameOutputFile, for a name held against outputs not in place yet.
const NamedFile* SameOutputAmong(const std::filesystem::path& path, const std::vector<NamedFile>& files);

}  // namespace qorv::base
