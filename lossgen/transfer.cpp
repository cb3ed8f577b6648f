/*
 * Cuts the input into packets, asks the channel about each in turn and writes the payload bits of
 * those that arrive. Packetiser reads through InputWindow, and a Packet names a bit range that is
 * copied out of the same window before the next call of Next. A failed output or trace ends the
 * loop early, and the status is settled only after the flushes.
 */
#include "lossgen/transfer.h"

#include <optional>

#include "lossgen/bit_output.h"
#include "lossgen/input_window.h"
#include "lossgen/loss_trace.h"
#include "lossgen/packetiser.h"

namespace volmar {

TransferOutcome TransferPackets(std::FILE* input, std::FILE* output, std::FILE* trace,
                                Channel& channel, const PacketSettings& settings) {
  TransferOutcome outcome;
  InputWindow window(input);
  Packetiser packetiser(window, settings.max_payload_bits);
  BitOutput received(output);
  std::optional<LossTrace> trace_lines;
  if (trace != nullptr) trace_lines.emplace(trace);

  uint64_t sent_bits = 0;
  Packet packet;
  while (packetiser.Next(packet)) {
    const uint64_t wire_bits = packet.bits + settings.overhead_bits;
    // The channel decides on every packet, so kept ones use their draws as well.
    bool lost = channel.NextLost(wire_bits);
    if (packet.start == PacketStart::HEADER || packet.index < settings.keep_first ||
        (settings.keep_pictures > 0 && packet.picture < settings.keep_pictures)) {
      lost = false;
    }
    if (!lost) {
      // Picture start codes stay byte-aligned, as in a clean stream.
      if (packet.start == PacketStart::PICTURE) received.AlignToByte();
      // Input bit 21, for example, is bit 5 of byte 2.
      received.Append(window.At(packet.first_bit / 8), packet.first_bit % 8, packet.bits);
    }
    if (packet.start != PacketStart::HEADER && packet.start != PacketStart::PIECE) outcome.start_codes = true;
    // The time comes from the bits sent before this packet, lost ones and overhead included: after
    // one packet of 11200 + 320 bits, the second line gets 11520.
    if (trace_lines) trace_lines->Line(packet, SendMicroseconds(sent_bits, settings.bitrate), lost);
    sent_bits += wire_bits;
    outcome.counts.Add(lost);
    if (received.failed() || (trace_lines && trace_lines->error_number() != 0)) break;
  }
  if (trace_lines) trace_lines->Flush();
  // Only one failure is reported: output first, then trace, then input.
  if (!received.Flush()) {
    outcome.status = TransferStatus::WRITE_FAILED;
    outcome.error_number = received.error_number();
  } else if (trace_lines && trace_lines->error_number() != 0) {
    outcome.status = TransferStatus::TRACE_FAILED;
    outcome.error_number = trace_lines->error_number();
  } else if (window.error_number() != 0) {
    // What was read before the failure is written, but the run is not complete.
    outcome.status = TransferStatus::READ_FAILED;
    outcome.error_number = window.error_number();
  }
  return outcome;
}

}  // namespace volmar
