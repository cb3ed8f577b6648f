// Inputs and a short hash shared by zekra's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zekra_test {

// The copy-mode input of the golden table: byte i is (37 i + 11) mod 256.
inline std::vector<uint8_t> SampleInput(size_t length) {
  std::vector<uint8_t> data(length);
  for (size_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
  return data;
}

// 64-bit FNV-1a.
inline uint64_t Fnv1a(const uint8_t* data, size_t length) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (size_t i = 0; i < length; ++i) hash = (hash ^ data[i]) * 0x100000001b3u;
  return hash;
}
inline uint64_t Fnv1a(const std::vector<uint8_t>& data) { return Fnv1a(data.data(), data.size()); }
inline uint64_t Fnv1a(const std::string& data) {
  return Fnv1a(reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

inline std::string AsText(const std::vector<uint8_t>& data) {
  return std::string(data.begin(), data.end());
}

}  // namespace zekra_test
