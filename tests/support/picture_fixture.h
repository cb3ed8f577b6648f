// Pictures for in-process coder tests: images of a given size filled with chosen content, and the
// raw pictures of the sample sequences.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "codec/picture_geometry.h"
#include "codec/types.h"

namespace qorv_test {

// An image of the given picture size with every sample set to `value`.
inline qorv::codec::Image FlatImage(const qorv::codec::PictureGeometry& size, int value) {
  qorv::codec::Image image;
  const int luma = size.pels * size.lines;
  image.lum.assign(luma, static_cast<std::uint8_t>(value));
  image.cr.assign(luma / 4, static_cast<std::uint8_t>(value));
  image.cb.assign(luma / 4, static_cast<std::uint8_t>(value));
  return image;
}

// Deterministic noise-like content (a small linear congruential generator).
inline qorv::codec::Image NoiseImage(const qorv::codec::PictureGeometry& size, std::uint32_t seed) {
  qorv::codec::Image image = FlatImage(size, 0);
  auto fill = [&seed](std::vector<std::uint8_t>& plane) {
    for (std::uint8_t& sample : plane) {
      seed = seed * 1664525u + 1013904223u;
      sample = static_cast<std::uint8_t>(seed >> 24);
    }
  };
  fill(image.lum);
  fill(image.cr);
  fill(image.cb);
  return image;
}

// Picture `number` of a raw 4:2:0 sample file of the given picture size; empty planes when
// the file cannot be read.
inline qorv::codec::Image SamplePicture(const qorv::codec::PictureGeometry& size, const std::string& name, int number) {
  qorv::codec::Image image = FlatImage(size, 0);
  const std::size_t luma = image.lum.size();
  std::ifstream file(std::string(QORV_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
  file.seekg(static_cast<std::streamoff>(number) * static_cast<std::streamoff>(luma * 3 / 2));
  file.read(reinterpret_cast<char*>(image.lum.data()), static_cast<std::streamsize>(luma));
  file.read(reinterpret_cast<char*>(image.cb.data()), static_cast<std::streamsize>(luma / 4));
  file.read(reinterpret_cast<char*>(image.cr.data()), static_cast<std::streamsize>(luma / 4));
  if (!file) image = qorv::codec::Image{};
  return image;
}

}  // namespace qorv_test
