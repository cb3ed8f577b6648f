#include "decoder/picture/picture_decoder.h"

#include <memory>

#include "decoder/conceal/concealment.h"
#include "decoder/reconstruction/macroblock_reconstruction.h"
#include "decoder/syntax/bit_reader.h"
#include "decoder/syntax/macroblock_reader.h"
#include "decoder/syntax/partitioned_packet.h"
#include "decoder/syntax/segment_header.h"
#include "decoder/syntax/segment_walk.h"

namespace qorv::decoder {

namespace {

constexpr std::uint8_t GREY = 128;
// Data after a picture's last macroblock taken for a picture of its own: more than the
// smallest picture header and a few skipped macroblocks.
constexpr std::size_t MERGED_PICTURE_BITS = 64;

// The state of the picture being decoded.
struct PictureRun {
  DecoderContext& context;
  BitReader reader;
  PictureHeader header;
  codec::PictureGeometry geometry;
  MacroblockSyntax syntax;
  PredictionSource source;
  codec::Image& image;
  DamagedRegion region;            // what was decoded, what damage took back
  int last_gob_row = 0;            // row of the last GOB header read: places long-row numbers
  int agreeing_copies = 0;         // header extension copies of the picture's TR (besides its source)
  std::size_t after_last_mb = 0;   // >0: the picture's last macroblock, decoded last, ends here
};

codec::ImagePtr NewImage(const codec::PictureGeometry& g, std::uint8_t fill) {
  auto image = std::make_unique<codec::Image>();
  image->lum.assign(static_cast<std::size_t>(g.pels) * g.lines, fill);
  image->cr.assign(static_cast<std::size_t>(g.chroma_pels) * g.chroma_lines, fill);
  image->cb.assign(static_cast<std::size_t>(g.chroma_pels) * g.chroma_lines, fill);
  return image;
}

// Pictures kept for reuse: more than the placement and the output ever hold at once.
constexpr std::size_t RETIRED_PICTURES = 4;

// A buffer for the picture: a retired one that nobody holds and that has the size, since every
// macroblock is written (decoded or concealed) before the picture is used.
std::shared_ptr<codec::Image> PictureBuffer(DecoderContext& context, const codec::PictureGeometry& g) {
  std::vector<std::shared_ptr<codec::Image>>& retired = context.retired;
  for (auto it = retired.begin(); it != retired.end(); ++it) {
    if (it->use_count() == 1 && (*it)->lum.size() == static_cast<std::size_t>(g.pels) * g.lines &&
        (*it)->cb.size() == static_cast<std::size_t>(g.chroma_pels) * g.chroma_lines) {
      std::shared_ptr<codec::Image> buffer = std::move(*it);
      retired.erase(it);
      return buffer;
    }
  }
  return NewImage(g, GREY);
}

// A segment ends at a start code (after up to 7 stuffing zeros, which other encoders put
// before GOB start codes) or where only the stuffing before the next picture is left: zero
// bits to the end, more than 7 of them when a packet of the picture was lost and the next
// picture start code was realigned to a byte after it.
bool AtSegmentEnd(const BitReader& reader) {
  // The next 24 bits are 1..255 exactly when some stuffing of 0..7 zeros is followed by a start
  // code; a one in the first 16 bits rules out both the start code and the zeros to the end.
  const std::uint32_t next = reader.Peek(START_CODE_BITS + 7);
  if (next >= 256) return false;
  if (next != 0) return true;
  return reader.ZerosFrom(reader.position());
}

int FirstMacroblock(const codec::PictureGeometry& g, const SegmentHeader& segment) {
  return segment.slice ? segment.mba : segment.gob_number * g.mb_columns;
}

// The header at a start code, in the form given; GOB rows are placed after `previous_row`
// (the last GOB header's row when -1).
bool ReadHeaderAt(const PictureRun& run, std::size_t at, bool with_flag, SegmentHeader* segment, std::size_t* after,
                  int previous_row = -1) {
  BitReader reader = run.reader;
  reader.Seek(at);
  const bool ok = run.header.mode.slice_mode
                      ? ReadSliceHeader(reader, run.header.mode, run.geometry, with_flag, segment)
                      : ReadGobHeader(reader, run.geometry, with_flag, segment,
                                      previous_row < 0 ? run.last_gob_row : previous_row);
  *after = reader.position();
  return ok;
}

// Whether the macroblocks after a header parse cleanly up to the end of their segment.
bool ParsesToSegmentEnd(const PictureRun& run, std::size_t from, const SegmentHeader& segment) {
  if (run.header.mode.partitioned) return true;
  BitReader reader = run.reader;
  reader.Seek(from);
  const SegmentWalk walk(run.geometry, FirstMacroblock(run.geometry, segment), segment.width);
  WalkStep step;
  int index = 0;
  MacroblockData mb;
  for (; walk.At(index, &step) && !AtSegmentEnd(reader); ++index) {
    if (!ReadMacroblock(reader, run.context.tables, run.syntax, &mb)) return false;
  }
  return index > 0 && AtSegmentEnd(reader);
}

// Which forms the header at a start code reads in, with the macroblocks after it parsing to
// the end of their segment.
struct FormTrial {
  bool flag_ok = false;
  bool plain_ok = false;
  SegmentHeader flagged, plain;
  std::size_t flagged_after = 0, plain_after = 0;
};

FormTrial TryForms(const PictureRun& run, std::size_t at) {
  FormTrial t;
  t.flag_ok = ReadHeaderAt(run, at, true, &t.flagged, &t.flagged_after) &&
              ParsesToSegmentEnd(run, t.flagged_after, t.flagged);
  t.plain_ok = ReadHeaderAt(run, at, false, &t.plain, &t.plain_after) &&
               ParsesToSegmentEnd(run, t.plain_after, t.plain);
  return t;
}

// Reads the GOB or slice header at a start code. Without the extension byte the header form
// is settled by trial: the form after which the macroblocks parse is the stream's form. Where
// both do, the picture's later headers are tried until one reads in a single form; when none
// does, the flag is believed only with copies that repeat the picture's TR (a plain header
// followed by a macroblock whose first bit is 0 reads with a flag too).
bool ReadSegmentHeader(PictureRun& run, std::size_t at, SegmentHeader* segment, std::size_t* after) {
  HeaderForm& form = run.context.form;
  if (run.header.mode.has_psupp || form == HeaderForm::WITH_FLAG) return ReadHeaderAt(run, at, true, segment, after);
  if (form == HeaderForm::PLAIN) return ReadHeaderAt(run, at, false, segment, after);
  const FormTrial here = TryForms(run, at);
  bool flagged = here.flag_ok;
  if (here.flag_ok != here.plain_ok) {
    form = here.flag_ok ? HeaderForm::WITH_FLAG : HeaderForm::PLAIN;
  } else if (here.flag_ok) {
    flagged = here.flagged.extension && here.flagged.extension_tr == run.header.temporal_reference;
    for (std::size_t next = FindStartCode(run.reader, at + 1); next < run.reader.size();
         next = FindStartCode(run.reader, next + 1)) {
      const FormTrial later = TryForms(run, next);
      if (later.flag_ok == later.plain_ok) continue;
      form = later.flag_ok ? HeaderForm::WITH_FLAG : HeaderForm::PLAIN;
      flagged = later.flag_ok;
      break;
    }
  }
  if (!flagged && here.plain_ok) {
    *segment = here.plain;
    *after = here.plain_after;
    return true;
  }
  return ReadHeaderAt(run, at, true, segment, after);
}

// A macroblock decoded from data that began at `first_bit`.
void Place(PictureRun& run, const WalkStep& step, int qp, const MacroblockData& mb, std::size_t first_bit) {
  ReconstructMacroblock(run.source, step.column, step.row, qp, mb, run.image);
  run.region.Decoded(step.row * run.geometry.mb_columns + step.column, first_bit);
}

// Macroblocks in a packet, as the next header's address tells (0 when it does not).
int ExpectedCount(const PictureRun& run, const SegmentWalk& walk, int first_mb, int width, std::size_t next) {
  if (width != 0) return 0;
  if (next >= run.reader.size()) return walk.Capacity();
  SegmentHeader following;
  std::size_t after = 0;
  if (!ReadHeaderAt(run, next, true, &following, &after)) return 0;
  const int count = FirstMacroblock(run.geometry, following) - first_mb;
  return count > 0 && count <= walk.Capacity() ? count : 0;
}

// A segment's macroblock count against the next header: it may not reach into the macroblocks
// that header begins with, and a GOB run holds whole rows. Fewer macroblocks than the next
// header leaves room for are no fault of the segment: whole packets may have been lost.
bool CountFits(const PictureRun& run, const SegmentHeader& segment, int count, int expected) {
  if (expected > 0 && count > expected) return false;
  return segment.slice || count % run.geometry.mb_columns == 0 || count == expected;
}

// The first check a macroblock of a plain segment fails, or NONE.
Check CheckMacroblock(PictureRun& run, const WalkStep& step, std::size_t limit, int qp, MacroblockData* mb) {
  if (!ReadMacroblock(run.reader, run.context.tables, run.syntax, mb)) return mb->fault;
  if (run.reader.position() > limit) return Check::START_CODE;
  if (!SetMacroblockVector(run.source, step.neighbours, step.column, step.row, run.syntax.reversible, *mb))
    return Check::VECTOR_OUTSIDE;
  if (!ValidQuant(qp + mb->dquant)) return Check::QUANTIZER;
  return Check::NONE;
}

// The macroblocks of a GOB run or slice in order, each reported to the damaged region, which
// takes back those a failed check puts in doubt; returns how many stand.
int DecodePlainSegment(PictureRun& run, const SegmentWalk& walk, const SegmentHeader& segment, Check* fault) {
  const std::size_t limit = FindStartCode(run.reader, run.reader.position());
  int qp = segment.quant;
  int index = 0;
  WalkStep step;
  MacroblockData mb;
  DamagedRegion& region = run.region;
  region.BeginSegment(FirstMacroblock(run.geometry, segment));
  for (; walk.At(index, &step) && !AtSegmentEnd(run.reader); ++index) {
    const std::size_t start = run.reader.position();
    *fault = CheckMacroblock(run, step, limit, qp, &mb);
    if (*fault != Check::NONE) {
      region.CheckFailed(run.reader.position(), run.image);
      return region.SegmentStanding();
    }
    qp += mb.dquant;
    Place(run, step, qp, mb, start);
  }
  if (region.SegmentStanding() > 0) run.after_last_mb = region.SegmentReachesEnd() ? run.reader.position() : 0;
  if (!AtSegmentEnd(run.reader)) {
    *fault = Check::MACROBLOCK_COUNT;  // data left after the segment's last possible macroblock
  } else if (!CountFits(run, segment, index,
                        ExpectedCount(run, walk, FirstMacroblock(run.geometry, segment), segment.width, limit))) {
    *fault = Check::MACROBLOCK_COUNT;
    region.CountDisagrees();
  }
  return region.SegmentStanding();
}

// A data-partitioned packet: the macroblocks it gives are placed, the others reported lost;
// returns how many were placed.
int DecodePartitionedSegment(PictureRun& run, const SegmentWalk& walk, const SegmentHeader& segment, Check* fault) {
  int qp = segment.quant;
  PacketLimits limits;
  limits.capacity = walk.Capacity();
  limits.end = FindStartCode(run.reader, run.reader.position());
  limits.expected_count = ExpectedCount(run, walk, FirstMacroblock(run.geometry, segment), segment.width, limits.end);
  std::vector<PacketMacroblock>& mbs = run.context.packet;
  run.region.BeginSegment(FirstMacroblock(run.geometry, segment));
  ReadPartitionedPacket(run.reader, run.context.tables, run.syntax, limits, mbs, fault);
  if (*fault == Check::NONE && !CountFits(run, segment, static_cast<int>(mbs.size()), limits.expected_count))
    *fault = Check::MACROBLOCK_COUNT;
  int placed = 0;
  bool quant_ok = true;
  WalkStep step;
  for (int k = 0; k < static_cast<int>(mbs.size()) && walk.At(k, &step); ++k) {
    const PacketMacroblock& m = mbs[k];
    // A quantizer outside its range leaves the rest of the packet's unknown.
    quant_ok = quant_ok && (!m.quant_known || ValidQuant(qp + m.data.dquant));
    if (m.quant_known && quant_ok) qp += m.data.dquant;
    if (!quant_ok && *fault == Check::NONE) *fault = Check::QUANTIZER;
    bool lost = m.recovery == Recovery::LOST || !quant_ok;
    if (!lost &&
        !SetMacroblockVector(run.source, step.neighbours, step.column, step.row, run.syntax.reversible, m.data)) {
      if (*fault == Check::NONE) *fault = Check::VECTOR_OUTSIDE;
      lost = true;
    }
    if (lost) {
      run.region.PacketLost(step.column, step.row, *run.source.vectors);
      continue;
    }
    Place(run, step, qp, m.data, m.blocks_begin);
    ++placed;
  }
  return placed;
}

// Whether the segment's first macroblock is decoded already.
bool StartsAtDecoded(const PictureRun& run, const SegmentHeader& segment) {
  return run.region.IsDecoded(FirstMacroblock(run.geometry, segment));
}

// The GOB or slice header at the first start code from `after` on, a GOB's row placed after
// the segment's; false when there is none or it does not read.
bool ReadNextHeader(const PictureRun& run, const SegmentHeader& segment, std::size_t after, bool with_flag,
                    SegmentHeader* following) {
  const std::size_t next = FindStartCode(run.reader, after);
  std::size_t ignored = 0;
  return next < run.reader.size() &&
         ReadHeaderAt(run, next, with_flag, following, &ignored, segment.slice ? 0 : segment.gob_number);
}

// What a GOB or slice header whose TR copy is not the picture's tells.
enum class ForeignCopy { DAMAGED_COPY, DAMAGED_HEADER, NEXT_PICTURE };

// Either this picture's data ended at a lost picture start code, or the picture header's TR
// is damaged, or the copy is. The copy is believed when its segment cannot continue the
// picture (its first macroblock is decoded already, or its GOB row is not after the last one)
// or when the next header's copy agrees with it; a believed copy then marks the picture
// header as damaged when no copy has confirmed the header's TR yet, else the next picture.
ForeignCopy JudgeForeignCopy(const PictureRun& run, const SegmentHeader& segment, std::size_t after,
                             int previous_row) {
  const bool continues = !StartsAtDecoded(run, segment) && (segment.slice || segment.gob_number > previous_row);
  if (!continues) return ForeignCopy::NEXT_PICTURE;
  SegmentHeader following;
  const bool seconded = ReadNextHeader(run, segment, after, true, &following) && following.extension &&
                        following.extension_tr == segment.extension_tr;
  if (!seconded) return ForeignCopy::DAMAGED_COPY;
  return run.agreeing_copies == 0 ? ForeignCopy::DAMAGED_HEADER : ForeignCopy::NEXT_PICTURE;
}

// A GOB or slice header without copies whose first macroblock is decoded already is not this
// picture's to decode: either its picture's start code was lost (the data of the next picture
// follows), or its number is damaged. The next picture is believed when the next header's
// first macroblock is decoded already too (for GOBs, at a later row than this one's), or,
// for the last GOB of the data, when its row is not after the row before (GOB numbers only
// grow within a picture: damage that runs a segment on over the next rows does not turn them
// back) and every macroblock from its first on is decoded already (it has no place here).
bool NextPictureFollows(const PictureRun& run, const SegmentHeader& segment, std::size_t after, int previous_row) {
  SegmentHeader following;
  if (!ReadNextHeader(run, segment, after, false, &following)) {
    if (segment.slice || segment.gob_number > previous_row || FindStartCode(run.reader, after) < run.reader.size())
      return false;
    return run.region.DecodedFrom(FirstMacroblock(run.geometry, segment));
  }
  const bool later = segment.slice || following.gob_number > segment.gob_number;
  return later && StartsAtDecoded(run, following);
}

// A damaged picture header: the first GOB or slice header at or after `from` with the
// extension copies stands in, with the stream's mode from the pictures before. `resume` is
// that header's start code.
bool RecoverHeader(DecoderContext& context, const BitReader& reader, std::size_t from, PictureHeader* header,
                   std::size_t* resume) {
  const StreamMode& mode = context.mode;
  if (mode.source_format == 0 || !mode.hec_mode) return false;
  PictureRun probe{context, reader, PictureHeader{},    codec::GeometryOf(mode.source_format),
                   {},      {},     *context.reference, {}};
  probe.header.mode = mode;
  for (std::size_t at = FindStartCode(reader, from); at < reader.size(); at = FindStartCode(reader, at + 1)) {
    SegmentHeader segment;
    std::size_t after = 0;
    if (!ReadHeaderAt(probe, at, true, &segment, &after) || !segment.extension) continue;
    header->temporal_reference = segment.extension_tr;
    header->coding_type = segment.extension_type;
    header->quant = segment.extension_quant;
    header->mode = mode;
    *resume = at;
    return true;
  }
  return false;
}

// The first segment's header: the copy a recovered picture header came from, the first slice
// header, or none for GOB 0, which follows the picture header; none either with a header
// borrowed from the picture before (the reader is left at `resume`, where the first segment
// header is searched). False when there is none to decode from at once.
bool ReadFirstSegment(PictureRun& run, bool recovered, bool borrowed, std::size_t resume, SegmentHeader* segment) {
  bool have_segment = !borrowed;
  if (borrowed) {
    run.reader.Seek(resume);
  } else if (recovered) {
    std::size_t after = 0;
    have_segment = ReadHeaderAt(run, resume, true, segment, &after);
    if (have_segment && !segment->slice) run.last_gob_row = segment->gob_number;
    run.reader.Seek(after);
  } else if (run.header.mode.slice_mode) {
    have_segment = ReadFirstSliceHeader(run.reader, run.header.mode, run.geometry, segment);
  }
  if (segment->quant == 0) segment->quant = run.header.quant;
  return have_segment;
}

// Decodes the segment at the reader and records it; returns where the next start code may lie.
std::size_t DecodeSegment(PictureRun& run, const SegmentHeader& segment, DecodedPicture* picture) {
  const std::size_t data_start = run.reader.position();
  const SegmentWalk walk(run.geometry, FirstMacroblock(run.geometry, segment), segment.width);
  Check fault = Check::NONE;
  const int count = run.header.mode.partitioned ? DecodePartitionedSegment(run, walk, segment, &fault)
                                                : DecodePlainSegment(run, walk, segment, &fault);
  if (fault == Check::NONE && !AtSegmentEnd(run.reader)) fault = Check::MACROBLOCK_COUNT;
  const bool damaged = fault != Check::NONE;
  picture->segments.push_back(
      {segment.slice, segment.slice ? segment.mba : segment.gob_number, count, damaged, segment.width});
  picture->detected.Add(fault);
  if (damaged) ++run.context.damage.damaged_segments;
  // After damage the next start code may lie anywhere past the header.
  return damaged ? data_start : run.reader.position();
}

// The segments from `resume` on: the picture header's first GOB or slice, a recovered header's
// segment at `resume`, or, with a header borrowed from the picture before, the first segment
// header found from `resume` on.
void DecodeSegments(PictureRun& run, bool recovered, bool borrowed, std::size_t resume, DecodedPicture* picture) {
  BitReader& reader = run.reader;
  SegmentHeader segment;
  bool have_segment = ReadFirstSegment(run, recovered, borrowed, resume, &segment);
  std::size_t search_from = reader.position();
  for (;;) {
    if (have_segment) search_from = DecodeSegment(run, segment, picture);
    const std::size_t at = FindStartCode(reader, search_from);
    if (at >= reader.size()) return;
    std::size_t after = 0;
    have_segment = ReadSegmentHeader(run, at, &segment, &after);
    const int previous_row = run.last_gob_row;
    if (have_segment && !segment.slice) run.last_gob_row = segment.gob_number;
    if (have_segment && segment.extension) {
      if (segment.extension_tr == run.header.temporal_reference) {
        ++run.agreeing_copies;
      } else {
        const ForeignCopy verdict = JudgeForeignCopy(run, segment, after, previous_row);
        if (verdict == ForeignCopy::NEXT_PICTURE) {
          picture->rest_bit = at;
          return;
        }
        if (verdict == ForeignCopy::DAMAGED_HEADER) {
          run.header.temporal_reference = segment.extension_tr;
          run.agreeing_copies = 1;
          picture->tr_corrected = true;
        }
      }
    } else if (have_segment && StartsAtDecoded(run, segment)) {
      if (NextPictureFollows(run, segment, after, previous_row)) {
        picture->rest_bit = at;
        return;
      }
      // A damaged number: the segment's macroblocks stay lost, those decoded already stay.
      have_segment = false;
      run.last_gob_row = previous_row;
    }
    reader.Seek(have_segment ? after : at);
    search_from = at + 1;
  }
}

// The picture header, read at the start (from_bit 0) or rebuilt from the copies in the
// segment headers after `from_bit`; `resume` is where the segments begin. False, and the
// picture counted unusable, when neither gives one.
bool ObtainHeader(DecoderContext& context, BitReader& reader, std::size_t bytes, std::size_t from_bit,
                  PictureHeader* header, std::size_t* resume, DecodedPicture* picture) {
  const bool rebuild = from_bit > 0;
  const bool ok = !rebuild && ReadPictureHeader(reader, context.mode, header);
  *resume = reader.position();
  // The run has one picture size: a header that gives another is damaged. Its copies stand
  // in where there are any; else its other fields are taken at the run's size.
  const bool other_size = ok && context.run_format != 0 && header->mode.source_format != context.run_format;
  if (ok && !other_size) return true;
  if (context.reference && RecoverHeader(context, reader, rebuild ? from_bit : PSC_BITS, header, resume)) {
    picture->header_recovered = true;
    picture->rebuilt = rebuild;
  } else if (other_size) {
    header->mode.source_format = context.run_format;
    picture->size_corrected = true;
  } else if (rebuild && context.reference && context.mode.source_format != 0) {
    // No copies: the GOBs or slices that arrived are decoded with the header of the picture
    // before as a P picture, their TR unknown (the placement gives them the next slot).
    *header = PictureHeader{};
    header->mode = context.mode;
    header->coding_type = codec::PICTURE_INTER;
    header->quant = context.last_quant;
    header->temporal_reference = context.last_temporal_reference;
    *resume = from_bit;
    picture->header_recovered = true;
    picture->tr_unknown = true;
  } else {
    // A picture whose start code was lost and that has no copies to rebuild it from is
    // unusable too: its data arrived.
    ++context.damage.unusable_pictures;
    context.unusable_bits.push_back(bytes * 8 - from_bit);
    if (header->unsupported_mode != nullptr) {
      if (context.refused_mode == nullptr) context.refused_mode = header->unsupported_mode;
      ++context.refused_pictures;
    }
    return false;
  }
  if (!picture->tr_unknown) ++(rebuild ? context.damage.rebuilt_pictures : context.damage.recovered_headers);
  return true;
}

// The picture's counts into the run's, what the next picture starts from, and the picture as
// the reference.
void ClosePicture(DecoderContext& context, const PictureRun& run, const PictureHeader& header, std::size_t bytes,
                  std::size_t from_bit, DecodedPicture* picture) {
  context.damage.concealed_macroblocks += picture->concealed;
  ++context.damage.pictures;
  if (picture->tr_corrected) ++context.damage.recovered_headers;
  picture->temporal_reference = run.header.temporal_reference;
  picture->tr_confirmed = run.agreeing_copies > 0;
  picture->coding_type = header.coding_type;
  picture->quant = header.quant;
  context.last_temporal_reference = picture->temporal_reference;
  context.last_quant = header.quant;
  picture->unusable_before = std::move(context.unusable_bits);
  context.unusable_bits.clear();
  // A picture's worth of data after the last macroblock (a quarter of the data or more, so
  // that the rest of a misread picture is not taken for one): the next picture's start code
  // was damaged and its data arrived inside this one's.
  const std::size_t trailing = run.after_last_mb > 0 && picture->rest_bit == 0 ? bytes * 8 - run.after_last_mb : 0;
  if (trailing >= MERGED_PICTURE_BITS && trailing * 4 >= bytes * 8 - from_bit) {
    ++context.damage.unusable_pictures;
    context.unusable_bits.push_back(trailing);
  }
  context.previous_vectors = context.vectors;
  picture->bits = (picture->rest_bit > 0 ? picture->rest_bit : bytes * 8) - from_bit;
  // The picture becomes the reference without a copy; the old one is kept for reuse.
  if (context.reference) context.retired.push_back(std::move(context.reference));
  if (context.retired.size() > RETIRED_PICTURES) context.retired.erase(context.retired.begin());
  context.reference = picture->image;
}

}  // namespace

bool DecodePicture(DecoderContext& context, const std::uint8_t* data, std::size_t bytes, std::size_t from_bit,
                   DecodedPicture* picture) {
  *picture = DecodedPicture{};
  BitReader reader(data, bytes);
  PictureHeader header;
  std::size_t resume = 0;
  if (!ObtainHeader(context, reader, bytes, from_bit, &header, &resume, picture)) return false;
  if (context.run_format == 0) context.run_format = header.mode.source_format;
  context.mode = header.mode;

  picture->geometry = codec::GeometryOf(header.mode.source_format);
  const codec::PictureGeometry& g = picture->geometry;
  codec::PrepareVectorField(context.vectors, g.mb_columns, g.mb_rows);
  picture->image = PictureBuffer(context, g);
  codec::ImagePtr grey;
  const codec::Image* reference = context.reference.get();
  if (reference == nullptr || reference->lum.size() != picture->image->lum.size()) {
    grey = NewImage(g, GREY);
    reference = grey.get();
  }
  PictureRun run{context, reader, header, g, {header.coding_type, header.mode.reversible}, {}, *picture->image, {}, 0, 0};
  run.source.reference = reference;
  run.source.geometry = g;
  run.source.vectors = &context.vectors;
  run.source.rounding = header.rounding;
  run.region = DamagedRegion(g);
  run.reader.Seek(resume);

  DecodeSegments(run, picture->header_recovered, picture->tr_unknown, resume, picture);
  if (picture->tr_unknown && (picture->segments.empty() || picture->segments.front().damaged)) {
    // Without a header only data that reads cleanly from its first segment is believed a
    // picture's: else unusable after all.
    ++context.damage.unusable_pictures;
    context.unusable_bits.push_back(bytes * 8 - from_bit);
    return false;
  }
  if (picture->tr_unknown) ++context.damage.recovered_headers;

  const ConcealInput conceal{context.conceal_method, &run.source, !grey, &context.previous_vectors, header.coding_type};
  picture->concealing =
      ConcealLostMacroblocks(conceal, run.region, *picture->image, picture->concealed_at, &picture->fill);
  picture->concealed = picture->concealing.Total();
  context.damage.concealing.copied += picture->concealing.copied;
  context.damage.concealing.motion += picture->concealing.motion;
  context.damage.concealing.spatial += picture->concealing.spatial;
  context.damage.found.Add(picture->detected);
  ClosePicture(context, run, header, bytes, from_bit, picture);
  return true;
}

}  // namespace qorv::decoder
