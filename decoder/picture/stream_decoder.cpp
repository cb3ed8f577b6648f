#include "decoder/picture/stream_decoder.h"

#include <algorithm>
#include <map>

#include "decoder/syntax/bit_reader.h"
#include "decoder/syntax/gob_emulation.h"

namespace qorv::decoder {

namespace {

// Pictures whose headers vote on the run's picture size.
constexpr std::size_t VOTE_PICTURES = 5;

// The picture at the chunker's start code, up to the next one that is not a GOB header of
// this picture.
PictureChunk TakePicture(const DecoderContext& context, PictureChunker& chunker) {
  const PictureChunk head = chunker.Head();
  BitReader reader(head.data, head.bytes);
  PictureHeader current;
  const bool readable = ReadPictureHeader(reader, context.mode, &current);
  if (readable && context.run_format != 0) current.mode.source_format = context.run_format;
  return chunker.Take([&](const std::uint8_t* at, std::size_t bytes) {
    return readable && IsGobHeaderOfPicture(at, bytes, current);
  });
}

// The last picture's data and what it gave: a picture sent twice is known by its bytes.
struct LastPicture {
  std::vector<std::uint8_t> bytes;
  DecodedPicture picture;  // without its image
  bool decoded = false;
};

// Decodes one picture's data: a picture whose start code was lost, found inside it from its
// header extension copies, follows as a picture of its own. The same bytes again are not
// decoded (the picture must not become the reference twice): the picture is handed on again,
// for the placement to drop as a duplicate.
void DecodeChunk(DecoderContext& context, const PictureChunk& chunk, LastPicture& last,
                 const std::function<void(const DecodedPicture&)>& on_picture) {
  if (last.decoded && chunk.bytes == last.bytes.size() &&
      std::equal(chunk.data, chunk.data + chunk.bytes, last.bytes.begin())) {
    DecodedPicture again = last.picture;
    again.repeated = true;
    again.image = context.reference;
    again.unusable_before = std::move(context.unusable_bits);
    context.unusable_bits.clear();
    on_picture(again);
    return;
  }
  last.bytes.assign(chunk.data, chunk.data + chunk.bytes);
  last.decoded = false;
  std::size_t from = 0;
  do {
    DecodedPicture picture;
    const bool decoded = DecodePicture(context, chunk.data, chunk.bytes, from, &picture);
    if (decoded) on_picture(picture);
    // A single picture's data only: a split one is not taken for a duplicate.
    last.decoded = decoded && from == 0 && picture.rest_bit == 0;
    if (last.decoded) {
      last.picture = std::move(picture);
      last.picture.image.reset();
    }
    if (!decoded || picture.rest_bit <= from) break;
    from = picture.rest_bit;
  } while (true);
}

// A picture start code with one damaged bit on a byte boundary inside a picture's data, where
// a header of the run's size follows whose TR comes up to MERGED_TR_STEPS after the picture's:
// the next picture, whose start code was hit. Its byte, or 0 when there is none.
constexpr int MERGED_TR_STEPS = 8;
// Bytes tried as a picture header: more than the longest this decoder reads.
constexpr std::size_t HEADER_BYTES = 32;
// Bytes of a picture before the first place a start code is looked for.
constexpr std::size_t SHORTEST_PICTURE = 8;

std::size_t FindDamagedStart(const DecoderContext& context, const PictureChunk& chunk) {
  if (context.run_format == 0 || chunk.bytes < 2 * SHORTEST_PICTURE) return 0;
  BitReader own(chunk.data, chunk.bytes);
  PictureHeader first;
  if (!ReadPictureHeader(own, context.mode, &first)) return 0;
  std::uint8_t header[HEADER_BYTES];
  for (std::size_t i = SHORTEST_PICTURE; i + SHORTEST_PICTURE <= chunk.bytes; ++i) {
    const std::uint32_t code = (static_cast<std::uint32_t>(chunk.data[i]) << 14) | (chunk.data[i + 1] << 6) |
                               (chunk.data[i + 2] >> 2);
    const std::uint32_t wrong = code ^ 0x20u;  // 16 zeros, 1, GN 0
    if (wrong == 0 || (wrong & (wrong - 1)) != 0) continue;
    const std::size_t length = std::min(HEADER_BYTES, chunk.bytes - i);
    std::copy(chunk.data + i, chunk.data + i + length, header);
    header[0] = 0;
    header[1] = 0;
    header[2] = static_cast<std::uint8_t>(0x80 | (header[2] & 3));
    BitReader reader(header, length);
    PictureHeader next;
    if (!ReadPictureHeader(reader, context.mode, &next) || next.mode.source_format != context.run_format) continue;
    const int ahead = (next.temporal_reference - first.temporal_reference + 256) % 256;
    if (ahead >= 1 && ahead <= MERGED_TR_STEPS) return i;
  }
  return 0;
}

// A picture's data, split where a damaged picture start code shows that the next picture's
// data is in it too; each part is decoded, the start code mended.
void DecodeData(DecoderContext& context, const PictureChunk& chunk, LastPicture& last,
                const std::function<void(const DecodedPicture&)>& on_picture) {
  PictureChunk rest = chunk;
  std::vector<std::uint8_t> mended;
  for (std::size_t split = FindDamagedStart(context, rest); split > 0; split = FindDamagedStart(context, rest)) {
    DecodeChunk(context, PictureChunk{rest.data, split}, last, on_picture);
    std::vector<std::uint8_t> next(rest.data + split, rest.data + rest.bytes);
    next[0] = 0;
    next[1] = 0;
    next[2] = static_cast<std::uint8_t>(0x80 | (next[2] & 3));
    mended = std::move(next);
    rest = PictureChunk{mended.data(), mended.size()};
    ++context.damage.recovered_headers;
  }
  DecodeChunk(context, rest, last, on_picture);
}

}  // namespace

std::vector<std::size_t> FindPictureStarts(const std::vector<std::uint8_t>& stream) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i + 2 < stream.size(); ++i) {
    if (IsPictureStart(stream.data() + i)) starts.push_back(i);
  }
  return starts;
}

int VoteRunFormat(const std::vector<std::vector<std::uint8_t>>& chunks) {
  std::map<int, int> votes;
  std::vector<int> order;
  StreamMode previous;
  for (const std::vector<std::uint8_t>& chunk : chunks) {
    BitReader reader(chunk.data(), chunk.size());
    PictureHeader header;
    if (!ReadPictureHeader(reader, previous, &header)) continue;
    previous = header.mode;
    if (!header.format_sent) continue;
    if (votes[header.mode.source_format]++ == 0) order.push_back(header.mode.source_format);
  }
  int best = 0;
  for (int format : order) {
    if (best == 0 || votes[format] > votes[best]) best = format;
  }
  return best;
}

int DecodeStream(DecoderContext& context, PictureChunker& chunker,
                 const std::function<void(const DecodedPicture&)>& on_picture) {
  int pictures = 0;
  LastPicture last;
  if (context.run_format == 0) {
    // The first pictures are held as bytes until their headers have voted.
    std::vector<std::vector<std::uint8_t>> first;
    while (first.size() < VOTE_PICTURES && chunker.Start()) {
      const PictureChunk chunk = TakePicture(context, chunker);
      first.emplace_back(chunk.data, chunk.data + chunk.bytes);
    }
    context.run_format = VoteRunFormat(first);
    for (const std::vector<std::uint8_t>& bytes : first) {
      DecodeData(context, PictureChunk{bytes.data(), bytes.size()}, last, on_picture);
      ++pictures;
    }
    if (first.size() < VOTE_PICTURES) return pictures;
  }
  while (chunker.Start()) {
    DecodeData(context, TakePicture(context, chunker), last, on_picture);
    ++pictures;
  }
  return pictures;
}

int DecodeStream(DecoderContext& context, const std::vector<std::uint8_t>& stream,
                 const std::function<void(const DecodedPicture&)>& on_picture) {
  MemorySource source(stream);
  PictureChunker chunker(source);
  return DecodeStream(context, chunker, on_picture);
}

}  // namespace qorv::decoder
