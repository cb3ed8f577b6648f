/*
 * Writes the line of one picture and, when details are asked for, indented lines on its header,
 * segments and concealment. A null picture stands for a lost one and gets no details.
 */
#include "decoder/decoder_log.h"

namespace qorvdec {

void LogPicture(std::FILE* log, const LoggedPicture& entry, bool details) {
  const DecodedPicture* p = entry.picture;
  if (p == nullptr) {
    std::fprintf(log, "picture %d lost: repeat", entry.number);
  } else {
    std::fprintf(log, "picture %d TR %d %c bits %zu", entry.number, p->temporal_reference,
                 p->coding_type == 0 ? 'I' : 'P', p->bits);
  }
  if (entry.psnr != nullptr)
    std::fprintf(log, " PSNR Y %.2f Cb %.2f Cr %.2f", entry.psnr->y, entry.psnr->cb, entry.psnr->cr);
  // The line ends only here, as the PSNR may follow either form: a lost picture's repeat can be
  // measured too.
  std::fprintf(log, "\n");
  if (!details || p == nullptr) return;
  if (p->header_recovered) std::fprintf(log, "  picture header taken from a header extension copy\n");
  for (const SegmentRecord& s : p->segments) {
    std::fprintf(log, "  %s %d: %d macroblocks%s\n", s.slice ? "slice MBA" : "GOB", s.number, s.macroblocks,
                 s.damaged ? ", damaged" : "");
  }
  if (p->concealed > 0) std::fprintf(log, "  concealed %d macroblocks from the previous picture\n", p->concealed);
}

}  // namespace qorvdec
