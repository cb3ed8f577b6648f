// The bit writer's sink over the open stream file.
#pragma once

#include <cstdio>

#include "encoder/syntax/bit_writer.h"

namespace qorv {

class StreamFileSink : public ByteSink {
 public:
  explicit StreamFileSink(std::FILE* file) : file_(file) {}
  void Write(const std::uint8_t* data, std::size_t size) override;

 private:
  std::FILE* file_;
};

}  // namespace qorv
