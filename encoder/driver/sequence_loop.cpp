/*
 * Codes a sequence picture by picture, each P picture predicted from the reconstruction before it.
 * CodeFirstPicture codes the opening INTRA picture and sets the first step; CodeSequence then
 * repeats reading, coding, finishing the bits, choosing the next step and reporting.
 * SequenceTotals carries the step, the bit counts and the SNR sums between these stages. The order
 * matters, since the rate-controlled step depends on the finished bit total of the picture just
 * coded.
 */
#include "encoder/driver/sequence_loop.h"

#include <climits>
#include <cstdint>
#include <cstdio>

#include "encoder/common/encoder_context.h"
#include "encoder/driver/picture_store.h"
#include "encoder/driver/reports.h"
#include "encoder/macroblock/macroblock_syntax.h"
#include "encoder/picture/picture_coders.h"
#include "encoder/rate/rate_control.h"
#include "encoder/resilience/packet_assembler.h"
#include "encoder/syntax/bit_writer.h"

namespace qorv::encoder::driver {

namespace {

// Reads the picture that sequence.frame_number names, so that field must be set before the call.
codec::ImagePtr ReadSource(EncoderContext& e) {
  return ReadImage(e, e.settings.input_file, e.sequence.frame_number, e.settings.header_bytes);
}

// Stuffs the picture to a whole byte and hands it to the file, which keeps it there should a
// later picture fail; then totals the picture's bits.
void FinishPictureBits(EncoderContext& e, codec::Bits& bits) {
  // The stuffing bits count as header bits, so they are added before ComputeTotal sums the fields.
  bits.header += FlushBits(e);
  e.bit_writer.Flush();
  ComputeTotal(bits);
}

// Without a target bit rate the step is fixed. Otherwise it comes from the buffer state and the
// last picture's total, so FinishPictureBits must have run first.
int NextStep(const CoderSettings& settings, std::FILE* err, SequenceTotals& totals) {
  if (settings.bit_rate == 0) return settings.frame_step;
  return ComputeFrameSkip(settings, totals.buffer_bits, totals.picture_bits.total, err);
}

codec::ImagePtr CodeFirstPicture(EncoderContext& e, SequenceTotals& totals) {
  e.sequence.frame_number = e.settings.start_frame;
  codec::ImagePtr source = ReadSource(e);
  e.picture.coding_type = codec::PICTURE_INTRA;
  e.picture.quant = e.settings.intra_quant;
  codec::ImagePtr reconstruction = CodeIntraPicture(e, *source, e.picture.quant, totals.picture_bits);
  // The packet is closed before FinishPictureBits stuffs and flushes the picture.
  if (e.settings.dp_mode) EndPicturePacket(e.bit_writer);
  ComputeSnr(e.out, *source, *reconstruction, totals.picture_results);
  FreeImage(e.pictures, source);
  FinishPictureBits(e, totals.picture_bits);
  PrintBits(e.out, "Finished INTRA\n", totals.picture_bits, 1, 1);
  // The first picture's bits are kept apart and the running sums start empty, so later averages
  // are not mixed with the INTRA picture.
  totals.first_bits = totals.picture_bits;
  ClearBits(totals.running_bits);
  ClearResults(totals.running_results);
  totals.step = NextStep(e.settings, e.err, totals);
  totals.first_skip = totals.step;
  e.picture.coding_type = codec::PICTURE_INTER;
  e.picture.quant = e.settings.inter_quant;
  // Widened before the addition, so a large step cannot overflow int.
  totals.next_frame = static_cast<std::int64_t>(e.settings.start_frame) + totals.step;
  return reconstruction;
}

codec::ImagePtr CodeNextPicture(EncoderContext& e, SequenceTotals& totals, const codec::Image& source,
                                const codec::Image& reference) {
  // Refresh pictures take this quantizer too, not the intra_quant of the first picture.
  const int qp = e.picture.quant;
  // The first test also guards the remainder against a zero divisor. With intra_refresh = 10, the
  // pictures with coded_count 10, 20 and 30 are INTRA.
  const bool refresh = e.settings.intra_refresh != 0 && e.sequence.coded_count % e.settings.intra_refresh == 0;
  if (refresh) {
    e.picture.coding_type = codec::PICTURE_INTRA;
    return CodeIntraPicture(e, source, qp, totals.picture_bits);
  }
  codec::ImagePtr reconstruction = TakeImage(e.pictures, e.settings.pels * e.settings.lines);
  e.picture.coding_type = codec::PICTURE_INTER;
  CodeInterPicture(e, source, reference, qp, totals.picture_bits, *reconstruction);
  return reconstruction;
}

}  // namespace

void CodeSequence(EncoderContext& e, SequenceTotals& totals) {
  codec::ImagePtr reconstruction = CodeFirstPicture(e, totals);
  if (totals.reconstruction_tap) totals.reconstruction_tap(*reconstruction);
  while (totals.next_frame <= e.settings.stop_frame) {
    e.sequence.frame_number = static_cast<int>(totals.next_frame);
    ++e.sequence.coded_count;
    // The last reconstruction becomes the reference, and its variable is free for the new one. The
    // reference goes back to the pool only after coding is done with it.
    codec::ImagePtr reference = std::move(reconstruction);
    codec::ImagePtr source = ReadSource(e);
    // The header sends TR in 8 bits; kept below 256 so that no run length can overflow it.
    e.sequence.temporal_reference =
        static_cast<int>((e.sequence.temporal_reference + static_cast<long long>(totals.step) * e.settings.source_step) % 256);
    reconstruction = CodeNextPicture(e, totals, *source, *reference);
    if (totals.reconstruction_tap) totals.reconstruction_tap(*reconstruction);
    if (e.settings.dp_mode) EndPicturePacket(e.bit_writer);
    if (e.settings.bit_rate != 0) std::fprintf(e.out, "Inter QP: %d\n", e.picture.quant);
    FinishPictureBits(e, totals.picture_bits);
    AddBits(totals.running_bits, totals.picture_bits);
    // Rate control gets the total that FinishPictureBits has just computed, stuffing included.
    if (e.settings.bit_rate != 0) SetLastPictureBits(e.sequence.rate_control, totals.picture_bits.total);
    totals.step = NextStep(e.settings, e.err, totals);
    ComputeSnr(e.out, *source, *reconstruction, totals.picture_results);
    AddResults(totals.running_results, totals.picture_results, e.picture.mean_quant);
    PrintBits(e.out, "Results for P-frame:\n", totals.picture_bits, 1, 1);
    FreeImage(e.pictures, reference);
    FreeImage(e.pictures, source);
    totals.next_frame = static_cast<std::int64_t>(e.sequence.frame_number) + totals.step;
  }
  // Leaves frame_number one step past the last coded picture; when that does not fit an int, it
  // stays at the last coded picture.
  if (totals.next_frame <= INT_MAX) e.sequence.frame_number = static_cast<int>(totals.next_frame);
  // Frees the reconstruction no later picture took as reference; if the loop never ran, it is the
  // first picture's.
  FreeImage(e.pictures, reconstruction);
}

}  // namespace qorv::encoder::driver
