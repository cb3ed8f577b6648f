#include "encoder/driver/sequence_loop.h"

#include <climits>
#include <cstdint>
#include <cstdio>

#include "encoder/common/coder_state.h"
#include "encoder/driver/picture_store.h"
#include "encoder/driver/rate_control.h"
#include "encoder/driver/reports.h"
#include "encoder/macroblock/macroblock_syntax.h"
#include "encoder/picture/picture_coders.h"
#include "encoder/resilience/packet_assembler.h"
#include "encoder/syntax/bit_writer.h"

namespace qorv {

namespace {

ImagePtr ReadSource() { return ReadImage(settings.input_file, settings.frame_number, settings.header_bytes); }

// Stuffs the picture to a whole byte and hands it to the file, which keeps it there should a
// later picture fail; then totals the picture's bits.
void FinishPictureBits(Bits& bits) {
  bits.header += FlushBits();
  FlushStream();
  ComputeTotal(bits);
}

int NextStep(SequenceTotals& totals) {
  if (pict.bit_rate == 0) return settings.frame_step;
  return ComputeFrameSkip(totals.buffer_bits, totals.picture_bits.total);
}

ImagePtr CodeFirstPicture(SequenceTotals& totals) {
  settings.frame_number = settings.start_frame;
  ImagePtr source = ReadSource();
  pict.coding_type = PICTURE_INTRA;
  pict.quant = settings.intra_quant;
  ImagePtr reconstruction = CodeIntraPicture(*source, pict.quant, totals.picture_bits);
  if (settings.dp_mode) EndPicturePacket();
  ComputeSnr(*source, *reconstruction, totals.picture_results);
  FreeImage(source);
  FinishPictureBits(totals.picture_bits);
  PrintBits("Finished INTRA\n", totals.picture_bits, 1, 1);
  totals.first_bits = totals.picture_bits;
  ClearBits(totals.running_bits);
  ClearResults(totals.running_results);
  totals.step = NextStep(totals);
  totals.first_skip = totals.step;
  pict.coding_type = PICTURE_INTER;
  pict.quant = settings.inter_quant;
  totals.next_frame = static_cast<std::int64_t>(settings.start_frame) + totals.step;
  return reconstruction;
}

ImagePtr CodeNextPicture(SequenceTotals& totals, const Image& source, const Image& reference) {
  const int qp = pict.quant;
  const bool refresh = settings.intra_refresh != 0 && settings.coded_count % settings.intra_refresh == 0;
  if (refresh) {
    pict.coding_type = PICTURE_INTRA;
    return CodeIntraPicture(source, qp, totals.picture_bits);
  }
  ImagePtr reconstruction = InitImage(settings.pels * settings.lines);
  pict.coding_type = PICTURE_INTER;
  SetReferencePicture(&reference);
  CodeInterPicture(source, qp, totals.picture_bits, *reconstruction);
  return reconstruction;
}

}  // namespace

void CodeSequence(SequenceTotals& totals) {
  ImagePtr reconstruction = CodeFirstPicture(totals);
  if (totals.reconstruction_tap) totals.reconstruction_tap(*reconstruction);
  while (totals.next_frame <= settings.stop_frame) {
    settings.frame_number = static_cast<int>(totals.next_frame);
    ++settings.coded_count;
    ImagePtr reference = std::move(reconstruction);
    ImagePtr source = ReadSource();
    pict.temporal_reference += static_cast<int>(static_cast<long long>(totals.step) * settings.source_step % 256);
    reconstruction = CodeNextPicture(totals, *source, *reference);
    if (totals.reconstruction_tap) totals.reconstruction_tap(*reconstruction);
    SetReferencePicture(nullptr);
    if (settings.dp_mode) EndPicturePacket();
    if (pict.bit_rate != 0) std::printf("Inter QP: %d\n", pict.quant);
    FinishPictureBits(totals.picture_bits);
    AddBits(totals.running_bits, totals.picture_bits);
    if (pict.bit_rate != 0) SetLastPictureBits(totals.picture_bits.total);
    totals.step = NextStep(totals);
    ComputeSnr(*source, *reconstruction, totals.picture_results);
    AddResults(totals.running_results, totals.picture_results);
    PrintBits("Results for P-frame:\n", totals.picture_bits, 1, 1);
    FreeImage(reference);
    FreeImage(source);
    totals.next_frame = static_cast<std::int64_t>(settings.frame_number) + totals.step;
  }
  if (totals.next_frame <= INT_MAX) settings.frame_number = static_cast<int>(totals.next_frame);
  FreeImage(reconstruction);
}

}  // namespace qorv
