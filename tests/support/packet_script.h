// Synthetic element sequences for the packet assembler: a script of bit writer elements and
// macroblock starts, fed either to the assembler or to the plain writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "encoder/resilience/error_injection.h"
#include "encoder/resilience/packet_assembler.h"
#include "encoder/syntax/bit_writer.h"
#include "encoder/syntax/syntax_element.h"
#include "support/encoder_context.h"
#include "support/stream_capture.h"

namespace qorv_test {

constexpr int MACROBLOCK_START = -100;  // script step: WriteMacroblockHeader begins

struct ScriptStep {
  int count;
  std::uint32_t value;
  int element;
  int error_flag = -1;
};

class PacketScript {
 public:
  PacketScript& Add(int count, std::uint32_t value, int element, int error_flag = -1) {
    steps.push_back({count, value, element, error_flag});
    return *this;
  }
  // PSC prefix, then `header_bits` more header bits (picture header fields, class -1).
  PacketScript& PictureHeader(int header_bits, std::uint32_t pattern = 0x2B5, int error_flag = -1) {
    Add(17, 1, qorv::encoder::SE_PSC, error_flag);
    for (int left = header_bits; left > 0; left -= 10)
      Add(left < 10 ? left : 10, pattern, qorv::encoder::SE_NONE, error_flag);
    return *this;
  }
  PacketScript& GobHeader(int gn, int quant) {
    return Add(17, 1, qorv::encoder::SE_START_CODE).Add(5, gn, qorv::encoder::SE_GN).Add(2, 0, qorv::encoder::SE_GFID)
        .Add(5, quant, qorv::encoder::SE_GQUANT).Add(1, 0, qorv::encoder::SE_HEC_FLAG);
  }
  PacketScript& Macroblock() { return Add(0, 0, MACROBLOCK_START); }
  PacketScript& EndPicture() { return Add(0, 0, qorv::encoder::SE_PSC); }

  // The stream of the script through the context's packet assembler.
  std::vector<std::uint8_t> Assemble(qorv::encoder::EncoderContext& e) const {
    CapturedStream stream(e);
    qorv::encoder::PacketAssembler& assembler = AssemblerOf(e);
    for (const ScriptStep& step : steps) {
      if (step.element == MACROBLOCK_START) {
        assembler.MacroblockStarts();
      } else if (step.element == qorv::encoder::SE_PSC && step.count == 0) {
        assembler.EndPicture();
      } else {
        assembler.Put(step.count, step.value, step.error_flag, step.element);
      }
    }
    return stream.Bytes();
  }

  // The stream of the same elements through the plain writer of a context without an
  // assembler, each picture padded.
  std::vector<std::uint8_t> WritePlain(qorv::encoder::EncoderContext& e) const {
    CapturedStream stream(e);
    for (const ScriptStep& step : steps) {
      if (step.element == MACROBLOCK_START) continue;
      if (step.element == qorv::encoder::SE_PSC && step.count == 0) {
        qorv::encoder::FlushBits(e);
      } else {
        e.bit_writer.Write(step.count, step.value);
      }
    }
    return stream.Bytes();
  }

  std::vector<ScriptStep> steps;
};

inline std::string Bits(std::uint32_t value, int count) { return BitString(value, count); }

// A test that switches its context between data partitioning and plain writing.
class PacketTest : public EncoderTest {
 protected:
  explicit PacketTest(int source_format = qorv::codec::QCIF) : EncoderTest(source_format) {}

  // A fresh context of the same picture size with data partitioning in the given submode.
  qorv::encoder::PacketAssembler& ResetForPartitioning(int submode) {
    qorv::encoder::CoderSettings settings = SettingsFor(e.settings.source_format);
    settings.dp_mode = true;
    settings.dp_submode = submode;
    settings.rvlc_mode = submode == 5;
    Remake(settings);
    return qorv::encoder::InstallPacketAssembler(e);
  }

  // A fresh context of the same picture size that writes plainly.
  void ResetForPlainWriting() { Remake(SettingsFor(e.settings.source_format)); }
};

}  // namespace qorv_test
