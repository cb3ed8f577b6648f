// A fresh encoder context for in-process tests, sized for a picture format.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "encoder/common/coder_state.h"
#include "encoder/common/encoder_context.h"

namespace qorv_test {

// Settings as a run starts them, with the picture size of `source_format`.
inline qorv::encoder::CoderSettings SettingsFor(int source_format) {
  qorv::encoder::CoderSettings settings;
  settings.source_format = source_format;
  qorv::encoder::SetPictureSize(settings, source_format);
  return settings;
}

// A context as a run starts it, of that picture size.
inline qorv::encoder::EncoderContext ContextFor(int source_format) {
  return qorv::encoder::EncoderContext(SettingsFor(source_format));
}

// A test whose stages run on one context of the given settings (writing plainly: data
// partitioning is InstallPacketAssembler's). Remake gives the test a fresh context with other
// settings in the same place, so `e` names it.
class EncoderTest : public ::testing::Test {
 protected:
  explicit EncoderTest(int source_format = qorv::codec::QCIF) : EncoderTest(SettingsFor(source_format)) {}
  explicit EncoderTest(const qorv::encoder::CoderSettings& settings) : context_(std::in_place, settings) {}
  void Remake(const qorv::encoder::CoderSettings& settings) { context_.emplace(settings); }

 private:
  std::optional<qorv::encoder::EncoderContext> context_;

 protected:
  qorv::encoder::EncoderContext& e = *context_;
};

}  // namespace qorv_test
