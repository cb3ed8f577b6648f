/*
 * Compares names by the file they reach, not by their spelling. Existing files are compared by
 * identity, and outputs not created yet by their resolved path. The two list searches return a
 * pointer into the caller's vector, valid only as long as that vector is unchanged.
 */
#include "base/same_file.h"

namespace qorv::base {

bool SameRegularFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(a, error) || !std::filesystem::is_regular_file(b, error)) return false;
  return std::filesystem::equivalent(a, b, error);
}

namespace {

constexpr int MOST_LINKS = 40;  // as the system follows them

// The path a name leads to through its links, those to nothing yet included.
std::filesystem::path Resolved(std::filesystem::path path, std::error_code& error) {
  namespace fs = std::filesystem;
  // Follows links by hand because the last one may lead to nothing yet; the hop limit ends a cycle
  // of links.
  for (int hops = 0; hops < MOST_LINKS && fs::is_symlink(fs::symlink_status(path, error)); ++hops) {
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    // A relative target counts from the link's own folder: out/a linking to b gives out/b.
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return fs::weakly_canonical(fs::absolute(path, error), error);
}

}  // namespace

bool SameOutputFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Once either name exists, only identity decides, so an existing and a missing name never match.
  if (fs::exists(a, error) || fs::exists(b, error)) return SameRegularFile(a, b);
  const fs::path first = Resolved(a, error);
  if (error) return false;
  const fs::path second = Resolved(b, error);
  return !error && first == second;
}

const NamedFile* SameFileAmong(const std::filesystem::path& path, const std::vector<NamedFile>& files) {
  for (const NamedFile& file : files)
    if (SameRegularFile(path, file.path)) return &file;
  return nullptr;
}

const NamedFile* SameOutputAmong(const std::filesystem::path& path, const std::vector<NamedFile>& files) {
  for (const NamedFile& file : files)
    if (SameOutputFile(path, file.path)) return &file;
  return nullptr;
}

}  // namespace qorv::base
