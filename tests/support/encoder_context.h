// A fresh encoder context for in-process tests, sized for a picture format.
#pragma once

#include <gtest/gtest.h>

#include "encoder/common/coder_state.h"
#include "encoder/common/encoder_context.h"

namespace qorv_test {

// A context as a run starts it, with the picture size of `source_format` (writing plainly:
// data partitioning is InstallPacketAssembler's).
inline qorv::EncoderContext ContextFor(int source_format) {
  qorv::EncoderContext e;
  e.settings.source_format = source_format;
  qorv::SetPictureSize(e.settings, source_format);
  return e;
}

// A test whose stages run on one context of a given picture size.
class EncoderTest : public ::testing::Test {
 protected:
  explicit EncoderTest(int source_format = qorv::codec::QCIF) : e(ContextFor(source_format)) {}
  qorv::EncoderContext e;
};

}  // namespace qorv_test
