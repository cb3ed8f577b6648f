// Short fixed-width digests (FNV-1a, 64 bits, as 16 hex digits): they tie a job's line to what
// it reads and mark a result file as whole. Not a defence against a forger, only against
// change and damage.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qorvlab {

std::string TextDigest(std::string_view text);

// The digest of a file's bytes; "" when it cannot be read.
std::string FileDigest(const std::filesystem::path& path);

}  // namespace qorvlab
