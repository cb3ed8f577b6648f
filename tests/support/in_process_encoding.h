// Runs the encoder's sequence loop in this process over the sample video with a command
// line, and keeps the stream, every call handed to the packet assembler and a copy of
// every complete packet store.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "encoder/common/encoder_context.h"
#include "encoder/driver/sequence_loop.h"
#include "encoder/resilience/packet_assembler.h"
#include "encoder/syntax/syntax_element.h"
#include "support/encoder_setup.h"
#include "support/stream_capture.h"

namespace qorv_test {

inline const char* const kSampleQcif = QORV_SOURCE_DIR "/samples/vtest.qcif";

struct EncodedRun {
  std::vector<WriteCall> calls;
  std::vector<int> open_codes;            // the open segment's code as each call arrived
  std::vector<qorv::encoder::PacketStore> packets;  // each packet as its successor's start code closed
  std::vector<std::uint8_t> bytes;
  qorv::codec::PictureGeometry geometry;  // the picture size of the run
};

// Options after "-i <sample>". The output of the coder (reports, marks) goes to stdout.
inline EncodedRun EncodeInProcess(const std::vector<std::string>& options) {
  const std::unique_ptr<qorv::encoder::EncoderContext> context = EncoderFor(kSampleQcif, options);
  qorv::encoder::EncoderContext& e = *context;

  EncodedRun run;
  CapturedStream stream(e);
  int previous = 0;
  qorv::encoder::PacketAssemblerState* packets = e.settings.dp_mode ? &AssemblerOf(e).state : nullptr;
  if (packets != nullptr) {
    packets->tap = [&run, &previous, packets](int count, std::uint32_t value, int flag, int element) {
      // The element after a start code closes it, and with it the packet before is complete.
      if (previous == qorv::encoder::SE_START_CODE && element != qorv::encoder::SE_START_CODE)
        run.packets.push_back(packets->store);
      previous = element;
      run.calls.push_back({count, value, flag, element});
      run.open_codes.push_back(packets->segment.code);
    };
  }
  qorv::encoder::driver::SequenceTotals totals;
  qorv::encoder::driver::CodeSequence(e, totals);
  if (packets != nullptr) packets->tap = nullptr;
  run.bytes = stream.Bytes();
  run.geometry = e.settings.geometry();
  return run;
}

}  // namespace qorv_test
