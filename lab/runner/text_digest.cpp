/*
 * Folds bytes one at a time into a 64-bit hash, so a file read in blocks gets the same digest as
 * its whole content passed as text.
 */
#include "lab/runner/text_digest.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace qorvlab {
namespace {

constexpr std::uint64_t kOffset = 14695981039346656037ULL, kPrime = 1099511628211ULL;

std::uint64_t Mix(std::uint64_t hash, std::string_view bytes) {
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= kPrime;
  }
  return hash;
}

std::string Hex(std::uint64_t hash) {
  // Sixteen digits and the terminator; the zero padding keeps the width fixed for small hashes.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

}  // namespace

std::string TextDigest(std::string_view text) { return Hex(Mix(kOffset, text)); }

std::string FileDigest(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "";
  std::vector<char> buffer(1 << 16);
  std::uint64_t hash = kOffset;
  while (file) {
    file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last read usually falls short and fails the stream, yet gcount still counts its bytes,
    // so they are mixed in before the loop ends.
    hash = Mix(hash, std::string_view(buffer.data(), static_cast<std::size_t>(file.gcount())));
  }
  // Reaching the end sets only the end and fail bits; the bad bit marks a real read error.
  if (file.bad()) return "";
  return Hex(hash);
}

}  // namespace qorvlab
