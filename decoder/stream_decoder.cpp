#include "decoder/stream_decoder.h"

#include <algorithm>
#include <map>

#include "decoder/bit_reader.h"
#include "decoder/gob_emulation.h"

namespace qorvdec {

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
      DecodeChunk(context, PictureChunk{bytes.data(), bytes.size()}, last, on_picture);
      ++pictures;
    }
    if (first.size() < VOTE_PICTURES) return pictures;
  }
  while (chunker.Start()) {
    DecodeChunk(context, TakePicture(context, chunker), last, on_picture);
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

}  // namespace qorvdec
